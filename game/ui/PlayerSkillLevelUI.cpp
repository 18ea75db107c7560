/*
 * Prepares the small "+1" display for a gained skill level by choosing the icon that matches the
 * offer. Awake makes it fully transparent, and nothing here raises the alpha again, so showing it
 * is left to the caller.
 */
#include "game/ui/PlayerSkillLevelUI.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tavrill {

void PlayerSkillLevelUI::Awake() {
    if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
}

void PlayerSkillLevelUI::Init(OfferType offerType) {
    if (AmountText) AmountText->SetContent("+1");
    // The amount is written first, so it is set even when there is no image to change.
    if (!ShownImage) return;
    switch (offerType) {
        case OfferType::Power:
            ShownImage->SetSprite(UiIcons::Current().Sprite(PowerSprite));
            break;
        case OfferType::Strength:
            ShownImage->SetSprite(UiIcons::Current().Sprite(StrengthSprite));
            break;
        case OfferType::Agility:
            ShownImage->SetSprite(UiIcons::Current().Sprite(AgilitySprite));
            break;
        case OfferType::WoodCutting:
            ShownImage->SetSprite(UiIcons::Current().Sprite(AxeSprite));
            break;
        case OfferType::StoneMining:
            ShownImage->SetSprite(UiIcons::Current().Sprite(PickaxeSprite));
            break;
        default:
            break;  // other offers keep the icon as it was
    }
}

}  // namespace tavrill

#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/IconAtlas.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class CanvasGroup;
class Image;
class Text;

// The rising "+1" with the skill's icon when a building raised a skill.
class PlayerSkillLevelUI : public Component {
public:
    ObjectRef<Image> ShownImage;
    ObjectRef<Text> AmountText;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    UiIcon AxeSprite = UiIcon::Axe;
    UiIcon PickaxeSprite = UiIcon::Pickaxe;
    UiIcon StrengthSprite = UiIcon::Heart;
    UiIcon AgilitySprite = UiIcon::AttackSpeed;
    UiIcon PowerSprite = UiIcon::Sword;

    void Awake() override;
    void Init(OfferType offerType);
};

}  // namespace tavrill

/*
 * Puts a floating resource label into its starting pose, transparent and at the start height, and
 * writes its signed amount. Nothing here moves or shows the label afterwards.
 */
#include "game/ui/ResourceUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/EconomyUtil.h"

namespace tavrill {

void ResourceUI::Awake() {
    if (!RectTransform) RectTransform = GetComponent<tavrill::RectTransform>();
    if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
    if (RectTransform) RectTransform->SetAnchoredPosition({RectTransform->AnchoredPosition().x, kStartHeight});
}

void ResourceUI::Init(int amount, bool gether) {
    // Awake's pose is set again because a reused label still has the height and alpha left by its
    // last tween.
    if (RectTransform) RectTransform->SetAnchoredPosition({RectTransform->AnchoredPosition().x, kStartHeight});
    if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
    if (!ResourceText) return;
    std::string text = EconomyUtil::GetCurrencyString(amount);
    text.insert(text.begin(), gether ? '+' : '-');
    ResourceText->SetContent(std::move(text));
}

}  // namespace tavrill

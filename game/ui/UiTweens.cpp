/*
 * Builds tweens that read their start value from the target and write each step back to it.
 */
#include "game/ui/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace tavrill {

Tween FadeGroup(CanvasGroup* group, float to, float duration) {
    return Tween::Fade(
        group, [group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, to, duration);
}

Tween MoveY(RectTransform* rect, float to, float duration) {
    return Tween::To<float>(
        rect, [rect] { return rect->AnchoredPosition().y; },
        [rect](const float& y) {
            // Reads x afresh at each step, so a horizontal move made meanwhile is kept.
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
        },
        to, duration);
}

}  // namespace tavrill

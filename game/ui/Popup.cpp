/*
 * Fades a popup in and out through its CanvasGroup, with an optional scale on top. Show stores the
 * scale choice so that Hide can mirror it, and the tweens of both target the popup, which lets
 * Hide and Kill stop them together. Input goes off as soon as Hide starts.
 */
#include "game/ui/Popup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UiTweens.h"

namespace tavrill {

CanvasGroup* Popup::Group() {
    if (!_canvasGroup) _canvasGroup = GetGameObject()->GetComponent<CanvasGroup>();
    // A popup without a CanvasGroup gets one on first use.
    if (!_canvasGroup) _canvasGroup = GetGameObject()->AddComponent<CanvasGroup>();
    return _canvasGroup.Get();
}

void Popup::Show(bool scale) {
    _scale = scale;
    _isHiding = false;
    CanvasGroup* group = Group();
    group->SetAlpha(0.0f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    FadeGroup(group, 1.0f, kShowTime).SetEase(Ease::OutQuad).SetTarget(this);
    if (scale) Tween::Scale(GetTransform(), 1.0f, kShowTime).SetEase(Ease::OutQuad).SetTarget(this);
}

void Popup::Hide(std::function<void()> onComplete, bool destroy) {
    _isHiding = true;
    Tween::Kill(this);
    CanvasGroup* group = Group();
    group->SetInteractable(false);
    if (_scale) Tween::Scale(GetTransform(), 0.0f, kHideTime).SetEase(Ease::InQuad).SetTarget(this);
    // Looked up again after onComplete has run, since that callback may already have destroyed the
    // object.
    ObjectRef<GameObject> self(GetGameObject());
    FadeGroup(group, 0.0f, kHideTime)
        .SetEase(Ease::InQuad)
        .SetTarget(this)
        .OnComplete([self, destroy, onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
            if (destroy)
                if (GameObject* object = self.Get()) Destroy(object);
        });
}

void Popup::Kill() {
    Tween::Kill(this);
    Group()->SetAlpha(0.0f);
    Destroy(GetGameObject());
}

}  // namespace tavrill

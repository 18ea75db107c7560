/*
 * Shows a damage number over a character, then returns it to the object pool. Init restarts the
 * animation for each use, while Update keeps the root on the target's screen position. The rise
 * moves the inner content instead of the root, so the two movements do not overwrite each other.
 */
#include "game/ui/DamageIndicatorUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraController.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/GameController.h"
#include "game/ui/UiTweens.h"

namespace tavrill {

void DamageIndicatorUI::Awake() {
    if (GameController* game = GameController::Instance.Get()) _cameraController = game->CameraController();
    // Taken before any rise, as the resting place that Init restores on reuse.
    if (CanvasContent) _initialAnchoredPos = CanvasContent->AnchoredPosition();
}

void DamageIndicatorUI::Init(int damage, GameObject* refTransform, bool isMe) {
    _refTransform = refTransform;
    if (DamageText) {
        DamageText->SetColor(isMe ? _redColor : _whiteColor);
        std::string text = EconomyUtil::GetCurrencyString(damage);
        text.insert(text.begin(), '-');
        DamageText->SetContent(std::move(text));
    }
    // The last use left the number faded out and raised by 80, so both are undone here.
    if (CanvasGroup) CanvasGroup->SetAlpha(1.0f);
    if (CanvasContent) CanvasContent->SetAnchoredPosition(_initialAnchoredPos);
    FollowReference();
    Tween::Kill(this);
    ObjectRef<GameObject> self(GetGameObject());
    Sequence sequence = Sequence::Create();
    if (CanvasContent) sequence.Insert(0.0f, MoveY(CanvasContent.Get(), _initialAnchoredPos.y + kRise, kRiseTime));
    // The fade runs from 0.3 to 0.6 s and outlasts the 0.55 s rise, so it decides when the number
    // is despawned.
    if (CanvasGroup) sequence.Insert(kFadeStart, FadeGroup(CanvasGroup.Get(), 0.0f, kFadeTime));
    sequence.OnComplete([self] {
        if (GameObject* number = self.Get()) ObjectPool::Current().Despawn(number);
    });
    sequence.SetTarget(this);
}

void DamageIndicatorUI::Update() { FollowReference(); }

void DamageIndicatorUI::FollowReference() {
    GameObject* target = _refTransform.Get();
    tavrill::CameraController* camera = _cameraController.Get();
    auto* rect = GetComponent<RectTransform>();
    // Once the target is gone the number stays where it last was and finishes its animation.
    if (!target || !camera || !rect) return;
    rect->SetScreenPosition(glm::vec2(camera->WorldToScreenPoint(target->GetTransform().Position())));
}

}  // namespace tavrill

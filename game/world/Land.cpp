#include "game/world/Land.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/Util.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {
constexpr float kGrowSeconds = 0.4f;
constexpr float kGrowFromScale = 0.93f;
}  // namespace

void Land::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _audioController = registry->AudioController;
    Util::SetLayer(GetGameObject(), Layers::Land);
    if (!UnlockEvent) return;
    _unlockCompleted =
        UnlockEvent::UnlockCompleted.Subscribe([this](tavrill::UnlockEvent* e) { OnUnlockCompleted(e); });
    if (!IsUnlocked) GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void Land::OnUnlockCompleted(tavrill::UnlockEvent* completed) {
    if (completed && UnlockEvent && completed->Id == UnlockEvent->Id) ShowUnlockable(true);
}

void Land::ShowUnlockable(bool playAnimation) {
    IsUnlocked = true;
    GetGameObject()->SetActive(true);
    Transform& t = GetTransform();
    if (playAnimation) {
        if (_audioController) _audioController->PlayAudioUnlockLand();
        t.SetLocalScale(glm::vec3(kGrowFromScale));
        Tween::Scale(t, 1.0f, kGrowSeconds).SetEase(Ease::OutBack);
        if (TeleportGateGold) {
            TeleportGateGold->SetActive(true);
            Tween::Scale(TeleportGateGold->GetTransform(), 1.0f, kGrowSeconds).SetEase(Ease::OutBack);
        }
    } else {
        t.SetLocalScale(glm::vec3(1.0f));
        if (TeleportGateGold) {
            TeleportGateGold->GetTransform().SetLocalScale(glm::vec3(1.0f));
            TeleportGateGold->SetActive(true);
        }
    }
    if (UnlockEvent) UnlockEvent->CompleteUnlockEvent();
    LandUnlocked.Raise(this);
}

}  // namespace tavrill

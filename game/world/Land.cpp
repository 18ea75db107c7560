/*
 * Holds a guarded land at scale zero until the unlock event with its Id completes, then shows it
 * at full size or starts a reveal. Awake subscribes, the completion leads to ShowUnlockable, and
 * that sets the state, passes to PlayReveal when animated and raises LandUnlocked. The reveal is
 * split in time: camera and burst are prepared at once, while Rise runs from a delayed call. The
 * object's own scale carries the progress: 0 hidden, kGrowFromScale waiting, 1 grown.
 */
#include "game/world/Land.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioController.h"
#include "game/characters/CameraController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/world/LandSurface.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {
// With the default radii, ground at 19.53 shrinks to about 18.16, which is under the sea sphere at
// 19.4.
constexpr float kGrowFromScale = 0.93f;  // below the sea: the land rises out of it

ParticleBurstSettings RevealBurst() {
    ParticleBurstSettings s;
    s.count = 70;
    s.minSpeed = 3.0f;
    s.maxSpeed = 7.0f;
    s.minLifetime = 0.7f;
    s.maxLifetime = 1.5f;
    s.gravity = 5.0f;
    s.spreadDegrees = 75.0f;
    s.startSize = 0.35f;
    s.startColor = {1.0f, 0.84f, 0.3f, 1.0f};
    s.endColor = {1.0f, 1.0f, 0.85f, 0.0f};
    return s;
}
}  // namespace

void Land::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _audioController = registry->AudioController;
    Util::SetLayer(GetGameObject(), Layers::Land);
    if (!UnlockEvent) return;
    // The event is shared by the whole class, so the handler hears every completion and has to
    // filter by Id.
    _unlockCompleted =
        UnlockEvent::UnlockCompleted.Subscribe([this](tavrill::UnlockEvent* e) { OnUnlockCompleted(e); });
    GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void Land::OnUnlockCompleted(tavrill::UnlockEvent* completed) {
    if (completed && UnlockEvent && completed->Id == UnlockEvent->Id) ShowUnlockable(true);
}

// IsUnlocked is set before LandUnlocked is raised, so listeners see the new state. With animation
// they are told while the land is still small, because the rise starts kRevealRiseDelay later.
void Land::ShowUnlockable(bool playAnimation) {
    IsUnlocked = true;
    GetGameObject()->SetActive(true);
    Transform& t = GetTransform();
    if (playAnimation) {
        t.SetLocalScale(glm::vec3(kGrowFromScale));
        if (TeleportGateGold) {
            TeleportGateGold->SetActive(true);
            TeleportGateGold->GetTransform().SetLocalScale(glm::vec3(kGrowFromScale));
        }
        PlayReveal();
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

void Land::PlayReveal() {
    const LandSurface* surface = GetComponent<LandSurface>();
    // CenterPoint leaves the scale out, so it gives the final ground although the land is shrunk
    // now.
    const glm::vec3 point = surface ? surface->CenterPoint() : GetTransform().Position();
    const glm::vec3 up = glm::normalize(point - GetTransform().Position());
    GameController* game = GameController::Instance.Get();
    if (CameraController* camera = game ? game->CameraController() : nullptr; camera && surface)
        camera->ShowPlace(point, up);
    GameObject* burst = GameObject::Create("LandRevealBurst");
    burst->GetTransform().SetPositionAndRotation(point, Math::FromToRotation({0, 1, 0}, up));
    burst->AddComponent<ParticleBurst>(RevealBurst());
    Destroy(burst, kRevealRiseDelay + 3.0f);
    // The land or the burst may be destroyed during the delay, so both are held as references and
    // checked before use.
    ObjectRef<Land> self(this);
    ObjectRef<GameObject> sparks(burst);
    Tween::DelayedCall(kRevealRiseDelay, [self, sparks] {
        if (ParticleBurst* p = sparks ? sparks->GetComponent<ParticleBurst>() : nullptr) p->Play();
        if (Land* land = self.Get()) land->Rise();
    });
}

// OutBack runs a little past full size before settling at 1.
void Land::Rise() {
    if (_audioController) _audioController->PlayAudioUnlockLand();
    Tween::Scale(GetTransform(), 1.0f, kRevealRiseSeconds).SetEase(Ease::OutBack);
    if (TeleportGateGold)
        Tween::Scale(TeleportGateGold->GetTransform(), 1.0f, kRevealRiseSeconds).SetEase(Ease::OutBack);
}

}  // namespace tavrill

/*
 * Runs the shared life of an attack: setup in Awake, freezing and resuming with the game state,
 * the burst at the end, and the resets around pooling. State changes arrive through one
 * subscription held from Awake to OnDestroy, so attacks parked in the pool receive them too, which
 * is why some steps ask whether the object is active. The trail time is changed for a pause and
 * later restored from the value read in Awake.
 */
#include "game/combat/BaseAtttack.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/AttackLayers.h"
#include "game/creative/CreativeController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"

namespace tavrill {

namespace {
constexpr float kExplodeDespawnDelay = 0.5f;  // seconds the burst plays before the pool takes the attack back
}

void BaseAtttack::Awake() {
    AttackLayers::Configure();
    _rigidbody = GetComponent<Rigidbody>();
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _creativeController = registry->CreativeController.Get();
    // Must be read before any pause, since SetTrailTime overwrites the same setting.
    if (tavrill::TrailRenderer* trail = TrailRenderer.Get()) _initialTrailTime = trail->Settings().time;
    _gameStateChanged =
        GameController::StateChanged.Subscribe([this](GameState state, int /*level*/) { OnStateChanged(state); });
    SetUpBody();
}

// The handler captures this, so the subscription has to end before the object is gone.
void BaseAtttack::OnDestroy() { _gameStateChanged.Reset(); }

void BaseAtttack::SetUpBody() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    body->SetMass(1.0f);
    body->SetDrag(0.0f);
    body->SetAngularDrag(0.0f);
    body->SetConstraints(kFreezeRotation);
}

void BaseAtttack::Explode(GameObject* hitDetector, tavrill::MeshRenderer* mesh, Collider* hitCollider,
                          ParticleBurst* burst) {
    ArmHitDetector(hitDetector, false);
    if (mesh) mesh->SetEnabled(false);
    if (Rigidbody* body = Body()) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
    if (tavrill::TrailRenderer* trail = TrailRenderer.Get()) trail->SetEnabled(false);
    if (hitCollider) hitCollider->SetEnabled(false);
    if (burst) burst->Play();
    ObjectPool::Current().Despawn(GetGameObject(), kExplodeDespawnDelay);
}

void BaseAtttack::ArmHitDetector(GameObject* hitDetector, bool armed) {
    if (!hitDetector) return;
    if (Collider* detector = hitDetector->GetComponent<Collider>()) detector->SetEnabled(armed);
}

void BaseAtttack::SetTrailTime(float seconds) {
    if (tavrill::TrailRenderer* trail = TrailRenderer.Get()) trail->Settings().time = seconds;
}

void BaseAtttack::OnStateChanged(GameState state) {
    switch (state) {
        case GameState::Paused:
            Pause();
            break;
        case GameState::Playing:
            // If Playing comes without a pause before it, resuming would put back an old
            // _lastVelocity.
            if (_isPaused) Resume();
            break;
        case GameState::Win:
        case GameState::Fail: {
            // A parked attack is already in the pool.
            const bool flying = GetGameObject()->ActiveInHierarchy();
            if (flying && Creative() && Creative()->DespawnArrowOnFinish())
                ObjectPool::Current().Despawn(GetGameObject());
            break;
        }
        default:
            break;
    }
}

void BaseAtttack::Pause() {
    _isPaused = true;
    if (Rigidbody* body = _rigidbody.Get()) {
        // Saved before the body is stopped, or Resume would restore zero.
        _lastVelocity = body->Velocity();
        body->SetVelocity(glm::vec3(0.0f));
    }
    SetTrailTime(std::numeric_limits<float>::infinity());  // the trail stops fading
    _pauseTime = Time::Now();
}

// With a trail of 0.5 seconds, paused at 10 and resumed at 13, the trail time becomes 3.5, so
// points that are now 3 seconds older do not vanish at once; 0.5 seconds later it is set back to
// 0.5.
void BaseAtttack::Resume() {
    _isPaused = false;
    _resumeTime = Time::Now();
    if (Rigidbody* body = _rigidbody.Get()) body->SetVelocity(_lastVelocity);
    // The trail keeps the points it had when the game stopped, then shortens to its own length.
    SetTrailTime(_initialTrailTime + static_cast<float>(_resumeTime - _pauseTime));
    // Only an active attack waits for its trail to shorten; a parked one gets its own time back in
    // OnSpawn.
    if (GetGameObject()->ActiveInHierarchy()) {
        // A routine left from an earlier resume would shorten the trail too soon.
        StopRoutine(_trailRestore);
        _trailRestore = StartRoutine(RestoreTrailTime(_initialTrailTime));
    }
}

Routine BaseAtttack::RestoreTrailTime(float after) {
    co_await WaitForSeconds{after};
    SetTrailTime(_initialTrailTime);
}

void BaseAtttack::OnSpawn() {
    SetTrailTime(_initialTrailTime);
    _isPaused = false;
}

void BaseAtttack::OnDespawn() {
    SetTrailTime(_initialTrailTime);
    _isPaused = false;
    if (tavrill::TrailRenderer* trail = TrailRenderer.Get()) trail->Clear();
}

}  // namespace tavrill

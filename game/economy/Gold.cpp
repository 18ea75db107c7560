/*
 * Moves a pooled gold piece through two phases, spinning in place and flying to the hero. Init
 * starts the spin, GoToPlayer swaps it for the flight, and OnDespawn stops both. Update runs
 * whichever phase its flag selects.
 */
#include "game/economy/Gold.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/TrailRenderer.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void Gold::Awake() {
    if (!TrailRenderer) TrailRenderer = GetGameObject()->GetComponentInChildren<tavrill::TrailRenderer>(true);
}

void Gold::Init() {
    _needRotate = true;
    _needMove = false;
    // World forward expressed in the piece's own space, as Rotate multiplies on the right and so
    // needs a local axis.
    _direction = GetTransform().InverseTransformDirection(glm::vec3(0.0f, 0.0f, 1.0f));
}

void Gold::GoToPlayer() {
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    _player = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    _playerTransform = _player ? _player->GetGameObject() : nullptr;
    _needRotate = false;
    _needMove = true;
    _moveStartTime = Time::Now();
    _randomTime = Random::Range(kMinStartDelay, kMaxStartDelay);
    // Cleared for each flight, since a pooled piece may have reported an arrival before.
    _isFinished = false;
}

void Gold::OnDespawn() {
    // Keeps a reused piece from drawing a trail from its old place to the new one.
    if (tavrill::TrailRenderer* trail = TrailRenderer.Get()) trail->Clear();
    _needRotate = false;
    _needMove = false;
}

void Gold::Update() {
    const float deltaTime = Time::DeltaTime();
    if (_needRotate) Rotate(deltaTime);
    if (_needMove && Time::Now() - _moveStartTime > _randomTime) MoveToPlayer(deltaTime);
}

void Gold::Rotate(float deltaTime) {
    Transform& t = GetTransform();
    t.SetRotation(t.Rotation() * Math::AngleAxis(RotationSpeed * deltaTime, _direction));
}

void Gold::MoveToPlayer(float deltaTime) {
    GameObject* hero = _playerTransform.Get();
    if (!hero) return;
    Transform& t = GetTransform();
    const glm::vec3 offset = hero->GetTransform().Position() - t.Position();
    const float sqrDistance = glm::dot(offset, offset);
    // Normalizing a zero offset would give NaN and ruin the position.
    if (sqrDistance > 0.0f) t.SetPosition(t.Position() + glm::normalize(offset) * deltaTime * MoveSpeed);
    // The distance is squared and taken before this frame's step, so arrival is within about 1.41
    // units. The flag is needed because the piece keeps flying until it is despawned.
    if (sqrDistance < kCollectSqrDistance && !_isFinished) {
        _isFinished = true;
        GoldEarned.Raise(this);
    }
}

}  // namespace tavrill

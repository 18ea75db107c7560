/*
 * Decides whether the hero is in water and adjusts the model's height, its animation and the speed
 * limit to match. ProbeWater writes the hero's IsSwimming flag, which HandleSwimming compares with
 * the last state it saw to catch entering and leaving. Two clocks restart at each such change: one
 * drives the model's height, the other the slow-down. ComputeSwimHeights has to run first, since
 * the other methods move the model between the two heights it stores.
 */
#include "game/characters/PlayerSwimming.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Physics.h"
#include "game/audio/AudioController.h"
#include "game/characters/PlayerController.h"
#include "game/characters/states/PlayerIdleState.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/Util.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

namespace {

constexpr float kWaterProbeInterval = 0.1f;
constexpr float kWaterProbeLength = 8.0f;
constexpr float kSurfaceLift = 0.1f;  // the swimming model floats this far above the sunk height

}  // namespace

void PlayerSwimming::Reset() { _lastSwimCheckTime = Time::Now(); }

// Takes the model's present local height as the land height, so it must run while the model is not
// sunk.
void PlayerSwimming::ComputeSwimHeights() {
    if (!_hero.Character) return;
    _localYUp = _hero.Character->GetTransform().LocalPosition().y;
    float sink = 0.0f;
    if (GameController* game = GameController::Instance.Get())
        if (LevelController* level = game->LevelController())
            if (BaseEpisode* episode = level->CurrentEpisode.Get()) sink = glm::length(episode->ColliderDifference);
    // The sink is a world length and is divided by the scale to become a local one; the lower
    // bound prevents a division by zero. With a land height of 0, a sink of 1 and a scale of 2,
    // the swim height is 0 - 0.5 + 0.1 = -0.4.
    const float scaleY = std::max(_hero.GetTransform().LossyScale().y, Math::kEpsilon);
    _localYSwim = _localYUp - sink / scaleY + kSurfaceLift;
}

void PlayerSwimming::ProbeWater() {
    const double now = Time::Now();
    // Between probes IsSwimming keeps its last result.
    if (now - _lastSwimCheckTime < kWaterProbeInterval) return;
    _lastSwimCheckTime = now;
    // From a little above the feet: a ray starting inside the ground would not see it.
    const glm::vec3 feet = _hero.GetTransform().Position();
    const glm::vec3 down = Math::NormalizedOrZero(_hero.PlanetCentre() - feet);
    const glm::vec3 origin = feet - down * PlayerController::kProbeLift;
    RaycastHit hit;
    const std::uint32_t mask = Physics::LayerBit(Layers::Land) | Physics::LayerBit(Layers::DungeonGround);
    // Swimming means that no land or dungeon ground lies within 8 units below the feet; the lift
    // is added to the length to make up for the higher start.
    _hero.IsSwimming = !Physics::Raycast(origin, down, kWaterProbeLength + PlayerController::kProbeLift, mask, hit);
}

void PlayerSwimming::HandleSwimming() {
    const bool swimming = _hero.IsSwimming;
    const bool changed = swimming != _lastSwimState;
    if (changed) {
        _moveT = 0.0f;
        _swimT = 0.0f;
    }
    // The clock gains 2 per second of fixed steps, reaching 1 after half a second. Each call
    // blends from the current height, not from a stored start.
    _swimT += 2.0f * Time::FixedDeltaTime();
    if (_hero.Character) {
        Transform& model = _hero.Character->GetTransform();
        glm::vec3 local = model.LocalPosition();
        local.y = Math::Lerp(local.y, swimming ? _localYSwim : _localYUp, _swimT);
        model.SetLocalPosition(local);
    }
    // Sound, animation and state change only on the transition; otherwise they would restart on
    // every call.
    if (changed && swimming) {
        if (AudioController* audio = _hero.Audio()) audio->PlayAudioWaterEnter();
        _hero.PlaySwimAnimation();
    } else if (changed) {
        _hero.PlayIdleAnimation();
        _hero.Machine().ChangeState(std::make_unique<PlayerIdleState>());
    }
    _lastSwimState = swimming;
}

void PlayerSwimming::RestoreLandHeight() {
    GameObject* model = _hero.Character.Get();
    if (!model || model->Name() == _hero.GetGameObject()->Name()) return;
    Transform& transform = model->GetTransform();
    glm::vec3 local = transform.LocalPosition();
    local.y = _localYUp;
    transform.SetLocalPosition(local);
    _lastSwimState = false;
    _moveT = _swimT = 0.0f;
}

// Advances the slow-down clock, so call it once per physics step and use CurrentSpeedLimit for
// plain reads. With a MoveSpeed of 3, half a second in water gives 3 / 1.5 = 2, and a full second
// gives 1.5.
float PlayerSwimming::SpeedLimitForMove() {
    if (!_hero.IsSwimming) return _hero.SelectedSpeed();
    _moveT += Time::FixedDeltaTime();
    return SwimSpeedLimit();
}

float PlayerSwimming::CurrentSpeedLimit() const { return _hero.IsSwimming ? SwimSpeedLimit() : _hero.SelectedSpeed(); }

// The swimming limit uses the land speed even inside dungeons.
float PlayerSwimming::SwimSpeedLimit() const { return _hero.MoveSpeed / Math::Lerp(1.0f, 2.0f, _moveT); }

}  // namespace tavrill

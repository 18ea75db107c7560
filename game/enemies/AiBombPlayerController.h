/*
 * Describes the bomb enemy as two compile-time tables, one for timing and movement and one for its
 * shot, and declares the factories that supply its states.
 */
#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A fused bomb that waits facing the hero, rolls after it, then stops and lobs a
// spark at it.
class AiBombPlayerController : public MobKindController<AiBombPlayerController> {
public:
    // The zero exit speed and the attack step of Nothing go together: the bomb has to stand still
    // while it lobs.
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 50.0f},
                  .AttackWhenNear = false,
                  .AttackOnTick = 3,
                  .ExitSpeed = {0.0f, 0.0f},
                  .StepOnAttackTick = false},
        .Movement = {.Idle = MobStep::SmoothTurn,
                     .Move = MobStep::MoveAndTurn,
                     .Attack = MobStep::Nothing,
                     .TurnSpeed = 20.0f},
        .DespawnMultiple = 1,
    };
    // The lob hangs on an animation event, so this name has to match the one the attack clip
    // raises.
    static constexpr MobShotRules kShot{
        .Cues = {{.Event = "ProjectileAttack", .Shots = {{.Kind = MobShotKind::Lob}}}},
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

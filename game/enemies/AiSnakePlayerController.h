#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A snake: lies still (its body held fast) until the hero comes, slithers
// after it, then darts at it up to five times and bites once close.
class AiSnakePlayerController : public MobKindController<AiSnakePlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 50.0f},
                  .DashWhileChasing = true,
                  .AttackWhenNear = true,
                  .AttackOnTick = 6,
                  .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::MoveWhileDashing},
        .ReactsToHero = true,
        .DespawnMultiple = 1,
    };
    static constexpr MobDashRules kDash{
        .NearClip = "AttackState",
        .DashClip = "AttackDashState",
        .DashSpeed = {1.5f, 50.0f},
        .DashPlaybackSpeed = 2.0f,
        .MaxDashes = 5,
    };

    bool DashAttack = false;  // while on in the attack state, the physics step moves the snake along its path

    bool IsDashing() const override { return DashAttack; }
    // Held fast while it lies in wait and when dead, free while it moves.
    void SetBodyKinematic(bool kinematic);

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

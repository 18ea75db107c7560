#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A dasher: waits, trots after the hero for a few think ticks, then dashes at
// it along the path and bites once it is close.
class AiWolfPlayerController : public MobKindController<AiWolfPlayerController> {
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
        .NearClip = "BiteAttack",
        .DashClip = "DashAttack",
        .DashSpeed = {2.0f, 50.0f},
        .TurnBeforeDash = true,
        .MaxDashes = 3,
    };

    bool DashAttack = false;  // while on in the attack state, the physics step moves the wolf along its path

    bool IsDashing() const override { return DashAttack; }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

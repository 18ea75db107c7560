#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A rolling shell: waits, creeps after the hero, then rolls at it three
// times; it hurts only by touching.
class AiShellPlayerController : public MobKindController<AiShellPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 50.0f},
                  .DashWhileChasing = true,
                  .AttackWhenNear = true,
                  .AttackOnTick = 6,
                  .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::MoveWhileDashing},
        .ReactsToHero = false,
        .DespawnMultiple = 1,
    };
    static constexpr MobDashRules kDash{
        .NearClip = nullptr,
        .DashClip = "DashAttackState",
        .DashSpeed = {2.0f, 50.0f},
        .MaxDashes = 3,
        .DashEndEvent = "DashFinished",
        .HitEvent = nullptr,
        .EndEvent = nullptr,
    };

    bool DashAttack = false;  // while on in the attack state, the physics step rolls the shell along its path

    bool IsDashing() const override { return DashAttack; }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

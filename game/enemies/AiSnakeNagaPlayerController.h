#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// The naga boss: bites a hero that is close; otherwise dashes at it up to
// three times, or sweeps five bouncing bolts across its front, left to right
// or right to left.
class AiSnakeNagaPlayerController : public MobKindController<AiSnakeNagaPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.5f, 50.0f},
                  .AttackWhenNear = true,
                  .AttackOnTick = 6,
                  .ExitSpeed = {},
                  .HeroPointFirst = true,
                  .EachTick = MobChaseStep::HeroPoint,
                  .StopAgentOnExit = true},
        .Movement = {.Idle = MobStep::Nothing,
                     .Move = MobStep::MoveAndTurn,
                     .Attack = MobStep::MoveWhileDashing,
                     .FaceHeroWhileChasing = true},
        .ReactsToHero = true,
        .DespawnMultiple = 3,
    };
    static constexpr MobSpeed kDashSpeed{2.5f, 50.0f};
    static constexpr MobSpeed kStandSpeed{1.5f, 50.0f};
    static constexpr int kMaxDashes = 3;
    static constexpr float kBoltSpeed = 20.0f;

    bool DashAttack = false;  // while on in the attack state, the physics step moves the naga along its path

    bool IsDashing() const override { return DashAttack; }
    MobType SetMobType() override { return MobType::Boss; }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

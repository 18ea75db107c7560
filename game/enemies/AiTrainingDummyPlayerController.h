#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A training dummy that fights back: it hops after the hero for a few think
// ticks, spins its arms when close and otherwise fires two bouncing bolts.
class AiTrainingDummyPlayerController : public MobKindController<AiTrainingDummyPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.25f, 50.0f},
                  .AttackWhenNear = true,
                  .AttackOnTick = 3,
                  .ExitSpeed = {0.0f, 0.0f},
                  .StepOnAttackTick = false},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .ReactsToHero = true,
        .DespawnMultiple = 3,
    };

    MobType SetMobType() override { return MobType::Boss; }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

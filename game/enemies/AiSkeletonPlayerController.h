#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A walker: waits, walks after the hero for as long as it takes, and slashes
// left and right while the hero stays close.
class AiSkeletonPlayerController : public MobKindController<AiSkeletonPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 50.0f}, .AttackWhenNear = true, .AttackOnTick = 0, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .ReactsToHero = true,
        .DespawnMultiple = 1,
    };
    static constexpr MobComboRules kCombo{};

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

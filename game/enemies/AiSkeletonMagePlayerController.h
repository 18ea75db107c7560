#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A shooter: waits facing the hero, hurries after it for a few think ticks,
// then stops and casts bolts, now and then a slow spin of four.
class AiSkeletonMagePlayerController : public MobKindController<AiSkeletonMagePlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {8.0f, 50.0f}, .AttackWhenNear = false, .AttackOnTick = 5, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .ReactsToHero = false,
        .DespawnMultiple = 1,
    };
    static constexpr MobVolleyRules kVolley{};

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobSmashVolleyAttackState.h"

namespace tavrill {

// An earth golem that smashes a hero within reach, else lumbers after it and hurls
// rocks to all four sides.
class AiGolemEarthPlayerController : public MobKindController<AiGolemEarthPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 50.0f}, .AttackWhenNear = true, .AttackOnTick = 5, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .ReactsToHero = true,
        .DespawnMultiple = 1,
    };
    static constexpr MobVolleyRules kVolley{};
    static constexpr MobSmashRules kSmash{};

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

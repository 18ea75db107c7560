#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A floating gloom that waits facing the hero, drifts after it, then casts the mage's
// volley: a bolt ahead or, now and then, a slow spin of four.
class AiGloomPlayerController : public MobKindController<AiGloomPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 5.0f}, .AttackWhenNear = false, .AttackOnTick = 5, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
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

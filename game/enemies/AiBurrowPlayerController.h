#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A burrower: it stands a moment, digs in where the hero cannot target it, peeks out
// with its head and then bursts out charging along its path; only its touch hurts.
class AiBurrowPlayerController : public MobKindController<AiBurrowPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {},
        .Chase = {},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::Nothing, .Attack = MobStep::MoveOnly},
        .DespawnMultiple = 1,
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A worm that lies under the ground out of reach, comes up, spits a lob at the hero,
// sways a while and burrows again.
class AiWormPlayerController : public MobKindController<AiWormPlayerController> {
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

#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A flower rooted to the spot: it turns to follow the hero, even while the game
// stands still, and every few think ticks spits two bolts ahead, one above the other.
class AiBloomPlayerController : public MobKindController<AiBloomPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 0, .AttackOnTick = 3},
        .Chase = {},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::Nothing, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    static constexpr MobShotRules kShot{
        .Cues = {{.Event = "ProjectileAttack", .Shots = {{.Kind = MobShotKind::Pair, .Side = MobAxis::Up}}}},
        .StopAgentOnExit = true,
    };

    void FixedUpdate() override;

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A cactus rooted to the spot: it turns to follow the hero and now and then faces it
// and lobs a needle ball at it.
class AiCactiPlayerController : public MobKindController<AiCactiPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 0, .AttackOnTick = 5},
        .Chase = {},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::Nothing, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    static constexpr MobShotRules kShot{
        .TurnOnEnter = true,
        .Cues = {{.Event = "ProjectileAttack",
                  .TurnFirst = true,
                  .Shots = {{.Kind = MobShotKind::Lob}},
                  .IdleAfterSeconds = 1.0f}},
        .EndEvent = nullptr,
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A flower that waits, shuffles toward the hero, then plants itself and tosses three
// seed lobs, two fanned out to the sides and one straight at the hero.
class AiBlossomPlayerController : public MobKindController<AiBlossomPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.5f, 50.0f},
                  .AttackWhenNear = false,
                  .AttackOnTick = 3,
                  .ExitSpeed = {0.0f, 0.0f},
                  .StepOnAttackTick = false},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    static constexpr MobShotRules kShot{
        .Cues = {{.Event = "ProjectileAttack", .Shots = {{.Kind = MobShotKind::CrossLob}}}},
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A small fire dragon that waits facing the hero, flaps after it, then casts and
// breathes two parallel fireballs that bounce off walls.
class AiDragonFirePlayerController : public MobKindController<AiDragonFirePlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.2f, 50.0f}, .AttackWhenNear = false, .AttackOnTick = 5, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    static constexpr MobShotRules kShot{
        .Clip = "AttackSpellState",
        .ChaseOnEnter = true,
        .ChaseSpeed = {1.2f, 50.0f},
        .Cues = {{.Event = "CastSpell", .Play = "AttackState"},
                 {.Event = "AttackStart",
                  .Shots = {{.Kind = MobShotKind::Pair, .Side = MobAxis::Left, .Bouncing = true}}}},
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

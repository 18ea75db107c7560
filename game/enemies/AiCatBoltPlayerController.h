#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A storm cat that waits, sprints to where the hero stood, then crouches, charges up
// and looses three bolts, one ahead and two fanned out.
class AiCatBoltPlayerController : public MobKindController<AiCatBoltPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {10.0f, 50.0f},
                  .AttackWhenNear = false,
                  .AttackOnTick = 5,
                  .ExitSpeed = {0.0f, 0.0f},
                  .EachTick = MobChaseStep::Nothing},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    static constexpr MobShotRules kShot{
        .Clip = "ChargingState",
        .ChaseOnEnter = true,
        .ChaseSpeed = {1.2f, 50.0f},
        .Cues = {{.Event = "ChargingEnd", .Play = "AttackState"},
                 {.Event = "AttackStart",
                  .Shots = {{.Kind = MobShotKind::Bolt}, {.Kind = MobShotKind::Cross, .Side = MobAxis::Up}}}},
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

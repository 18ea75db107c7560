/*
 * Describes the pixie almost wholly as data: one table sets when it waits, chases and attacks, the
 * other which clip plays and which shots each clip event fires, while the four factories supply
 * the states.
 */
#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A sunflower pixie that waits facing the hero, flits after it, then either throws
// petals to all four sides or, more rarely, two bouncing pairs ahead and behind.
class AiSunfloraPixiePlayerController : public MobKindController<AiSunfloraPixiePlayerController> {
public:
    // Nearness starts no attack from either state; the tick counts, 3 for waiting and 4 for
    // chasing, set the rhythm. The zero exit speed ends the chase at a standstill.
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 50.0f}, .AttackWhenNear = false, .AttackOnTick = 4, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    // RareFrom against RollOutOf sets the split between the two clips. Shots are grouped by event
    // name, so the four petals leave together on one event while the front and back pairs have an
    // event each; a renamed clip event must be renamed here too.
    static constexpr MobShotRules kShot{
        .Clip = "Attack1State",
        .RareClip = "Attack2State",
        .RollOutOf = 100,
        .RareFrom = 60,
        .Cues = {{.Event = "Attack1Started",
                  .Shots = {{.Kind = MobShotKind::Bolt, .Direction = MobAxis::Forward},
                            {.Kind = MobShotKind::Bolt, .Direction = MobAxis::Right},
                            {.Kind = MobShotKind::Bolt, .Direction = MobAxis::Back},
                            {.Kind = MobShotKind::Bolt, .Direction = MobAxis::Left}}},
                 {.Event = "Attack2Front",
                  .Shots = {{.Kind = MobShotKind::Pair,
                             .Direction = MobAxis::Forward,
                             .Side = MobAxis::Left,
                             .Bouncing = true}}},
                 {.Event = "Attack2Back",
                  .Shots = {{.Kind = MobShotKind::Pair,
                             .Direction = MobAxis::Back,
                             .Side = MobAxis::Left,
                             .Bouncing = true}}}},
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

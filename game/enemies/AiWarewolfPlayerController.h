#pragma once
#include "engine/core/Routine.h"
#include "game/enemies/MobKindController.h"

namespace tavrill {

// The werewolf boss: smashes a hero that is close; otherwise either runs at
// it up to three times or hurls three volleys of four bouncing bolts with a
// breath between them.
class AiWarewolfPlayerController : public MobKindController<AiWarewolfPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.5f, 50.0f},
                  .AttackWhenNear = true,
                  .AttackOnTick = 3,
                  .ExitSpeed = {2.0f, 50.0f},
                  .EachTick = MobChaseStep::HeroPoint,
                  .StepOnAttackTick = false,
                  .RefreshOnExit = true},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::MoveWhileDashing},
        .ReactsToHero = true,
        .DespawnMultiple = 1,
    };
    static constexpr float kVolleyPause = 1.0f;  // seconds of idle pose between volleys

    bool RunForward = false;  // while on in the attack state, the physics step runs the werewolf along its path

    bool IsDashing() const override { return RunForward; }
    MobType SetMobType() override { return MobType::Boss; }
    // Stands in its idle pose for a breath, then throws the next volley.
    Routine VolleyPause();

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

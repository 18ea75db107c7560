#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// The inferno dragon: watches the hero, stalks it for a while, then either
// beats its wings for a three-way fan of fire or breathes two bolts.
class AiDragonInfernoPlayerController : public MobKindController<AiDragonInfernoPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.5f, 50.0f},
                  .AttackWhenNear = false,
                  .AttackOnTick = 6,
                  .ExitSpeed = {},
                  .EachTick = MobChaseStep::HeroPoint,
                  .StopAgentOnExit = true},
        .Movement = {.Idle = MobStep::SmoothTurn,
                     .Move = MobStep::MoveAndTurn,
                     .Attack = MobStep::Nothing,
                     .FaceHeroWhileChasing = true},
        .ReactsToHero = true,
        .DespawnMultiple = 3,
    };
    static constexpr float kFireSpeed = 15.0f;

    MobType SetMobType() override { return MobType::Boss; }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

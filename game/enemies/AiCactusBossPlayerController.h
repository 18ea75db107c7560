#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// The cactus boss: strides at the hero, then mostly charges it three times
// running and now and then stops to fire a spread of bouncing spines.
class AiCactusBossPlayerController : public MobKindController<AiCactusBossPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {5.0f, 50.0f},
                  .DashWhileChasing = true,
                  .AttackWhenNear = false,
                  .AttackOnTick = 6,
                  .ExitSpeed = {5.0f, 50.0f},
                  .EachTick = MobChaseStep::HeroPoint,
                  .RefreshOnExit = true},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::MoveWhileDashing},
        .ReactsToHero = false,
        .DespawnMultiple = 3,
    };

    bool DashAttack = false;  // while on in the attack state, the physics step charges along the path

    bool IsDashing() const override { return DashAttack; }
    MobType SetMobType() override { return MobType::Boss; }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A mushroom that waits facing the hero, hops after it, then puffs a spore lob at it.
class AiSporePlayerController : public MobKindController<AiSporePlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 50.0f}, .AttackWhenNear = false, .AttackOnTick = 5, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    static constexpr MobShotRules kShot{
        .Cues = {{.Event = "ProjectileAttack", .Shots = {{.Kind = MobShotKind::Lob}}}},
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// A scorpion that waits facing the hero, scuttles after it, then stings: a venom lob
// at the hero and two darts fanned out ahead. Its body may be pushed about while it
// lives and is pinned where it dies.
class AiScorpionPlayerController : public MobKindController<AiScorpionPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {1.0f, 5.0f}, .AttackWhenNear = false, .AttackOnTick = 5, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::SmoothTurn, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .DespawnMultiple = 1,
    };
    static constexpr MobShotRules kShot{
        .Cues = {{.Event = "ProjectileAttack",
                  .Shots = {{.Kind = MobShotKind::Lob, .LaunchFromModel = false, .AttackIndex = 1},
                            {.Kind = MobShotKind::Cross, .Side = MobAxis::Up}}}},
    };

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A dog: trots after the hero, slashes left or right when close, otherwise
// dashes at it again and again and, after the third dash, looks round before
// chasing anew.
class AiDogWowwowPlayerController : public MobKindController<AiDogWowwowPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = true, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {3.0f, 5.0f},
                  .DashWhileChasing = true,
                  .AttackWhenNear = true,
                  .AttackOnTick = 6,
                  .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::MoveWhileDashing},
        .ReactsToHero = true,
        .DespawnMultiple = 1,
    };
    static constexpr MobDashRules kDash{
        .NearClip = "AttackSlashRightState",
        .DashClip = "AttackDashState",
        .DashSpeed = {8.0f, 10.0f},
        .MaxDashes = 3,
        .NearClipAlt = "AttackSlashLeftState",
        .ChooseAfterEachDash = true,
        .GiveUpClip = "AttackLookAround",
        .EndToMove = true,
        .ChoiceLog = "Dog Wow Wow Distance",
        .DashEndEvent = "DashFinished",
        .HitEvent = "SlashAttack",
        .EndEvent = "AttackFinished",
    };

    bool DashAttack = false;  // while on in the attack state, the physics step moves the dog along its path

    bool IsDashing() const override { return DashAttack; }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

class GameObject;

// The stickmen: run at the hero until it is within their attack distance and
// shoot. One kind of fighter, two templates: the values below set them apart.
class AiStickmanPlayerController : public MobKindController<AiStickmanPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {10.0f, 50.0f}, .AttackWhenNear = true, .AttackOnTick = 0, .ExitSpeed = {0.0f, 0.0f}},
        .Movement = {.Idle = MobStep::Nothing, .Move = MobStep::MoveAndTurn, .Attack = MobStep::Nothing},
        .ReactsToHero = false,
        .DespawnMultiple = 1,
    };

    bool DontUseIdle = false;     // starts chasing and shoots again at once instead of waiting
    float AttackDistance = 5.0f;  // squared distance below which it shoots
    bool ShowBow = true;
    ObjectRef<GameObject> BowModel;  // shown or hidden by ShowBow on every respawn

    MobType SetMobType() override { return MobType::Boss; }
    void HandleRespawnAiPlayer() override;
    // A stickman's "near" is its own attack distance.
    bool IsHeroNear() const { return BaseMobController::IsHeroNear(AttackDistance); }

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

#pragma once
#include "game/enemies/MobKindController.h"

namespace tavrill {

// A hermit crab that wanders: while waiting it turns toward a random spot of
// its arena, then walks there sideways, and stops to spin slowly, shooting
// ahead, left, back and right.
class AiHermitKingPlayerController : public MobKindController<AiHermitKingPlayerController> {
public:
    static constexpr MobKindRules kRules{
        .Idle = {.AttackWhenNear = false, .MoveOnTick = 3},
        .Chase = {.EnterSpeed = {2.0f, 50.0f},
                  .AttackWhenNear = false,
                  .AttackOnTick = 3,
                  .ExitSpeed = {0.0f, 0.0f},
                  .RefreshOnEnter = false,
                  .EachTick = MobChaseStep::Nothing},
        .Movement = {},  // see OnPhysicsStep
        .ReactsToHero = false,
        .DespawnMultiple = 1,
    };
    // Always the slow spin of four, ended by its own event.
    static constexpr MobVolleyRules kVolley{
        .NarrowClip = "AttackState",
        .WideClip = "AttackState",
        .RollOutOf = 1,
        .WideFrom = 0,
        .WidePlaybackSpeed = 0.25f,
        .EndEvent = "AttackFinished",
    };

    // Its walk is its own: it turns along the path while waiting and walks without turning.
    void OnPhysicsStep() override;
    void HandleRespawnAiPlayer() override;

protected:
    std::unique_ptr<State> MakeIdleState() override;
    std::unique_ptr<State> MakeMoveState() override;
    std::unique_ptr<State> MakeAttackState() override;
    std::unique_ptr<State> MakeDeadState() override;
};

}  // namespace tavrill

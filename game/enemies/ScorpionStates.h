/*
 * Ties the shared idle, chase, shot-attack and dead states to the scorpion and adds control of its
 * body's constraints. Idle lifts them and death sets them all; chase and attack leave them as they
 * find them.
 */
#pragma once
#include "engine/physics/Rigidbody.h"
#include "game/enemies/AiScorpionPlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

// Its body is free to be pushed and turned while it waits.
class ScorpionIdleState final : public MobIdleState<AiScorpionPlayerController> {
public:
    const char* Name() const override { return "ScorpionIdleState"; }
    void Enter() override {
        // Entering idle also undoes the pinning that the dead state leaves behind. An enemy
        // without a body just idles.
        if (Rigidbody* body = _playerController->Body()) body->SetConstraints(kFreezeNone);
        MobIdleState::Enter();
    }
};

class ScorpionMoveState final : public MobChaseState<AiScorpionPlayerController> {
public:
    const char* Name() const override { return "ScorpionMoveState"; }
};

class ScorpionAttackState final : public MobShotAttackState<AiScorpionPlayerController> {
public:
    const char* Name() const override { return "ScorpionAttackState"; }
};

// The body is pinned where it falls.
class ScorpionDeadState final : public MobDeadState<AiScorpionPlayerController> {
public:
    const char* Name() const override { return "ScorpionDeadState"; }
    void Enter() override {
        // Pinned before the base starts the death clip and the despawn delay, so the body holds
        // still throughout.
        if (Rigidbody* body = _playerController->Body()) body->SetConstraints(kFreezeAll);
        MobDeadState::Enter();
    }
};

}  // namespace tavrill

/*
 * Ties the shared idle, chase, dash-attack and dead states to the snake and switches its body
 * between kinematic and dynamic. Idle and dead make it kinematic, chase and attack make it
 * dynamic. Each state sets the mode on entry and none restores it on exit, so a new state has to
 * set its own.
 */
#pragma once
#include "game/enemies/AiSnakePlayerController.h"
#include "game/enemies/MobDashAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class SnakeIdleState final : public MobIdleState<AiSnakePlayerController> {
public:
    const char* Name() const override { return "SnakeIdleState"; }
    void Enter() override {
        _playerController->SetBodyKinematic(true);
        // Without this call the tick count would carry over from the last wait.
        MobIdleState::Enter();
    }
};

class SnakeMoveState final : public MobChaseState<AiSnakePlayerController> {
public:
    const char* Name() const override { return "SnakeMoveState"; }
    void Enter() override {
        // Set before the base gives the agent its speed and destination.
        _playerController->SetBodyKinematic(false);
        MobChaseState::Enter();
    }
};

class SnakeAttackState final : public MobDashAttackState<AiSnakePlayerController> {
public:
    const char* Name() const override { return "SnakeAttackState"; }
    void Enter() override {
        _playerController->SetBodyKinematic(false);
        MobDashAttackState::Enter();
    }
};

class SnakeDeadState final : public MobDeadState<AiSnakePlayerController> {
public:
    const char* Name() const override { return "SnakeDeadState"; }
    void Enter() override {
        _playerController->SetBodyKinematic(true);
        MobDeadState::Enter();
    }
};

}  // namespace tavrill

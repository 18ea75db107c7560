/*
 * Binds the shared idle, chase, volley-attack and dead templates to the HermitKing controller. The
 * idle state alone goes beyond a name: on entry it also sets a random path destination.
 */
#pragma once
#include "game/enemies/AiHermitKingPlayerController.h"
#include "game/enemies/MobStates.h"
#include "game/enemies/MobVolleyAttackState.h"

namespace tavrill {

class HermitKingIdleState final : public MobIdleState<AiHermitKingPlayerController> {
public:
    const char* Name() const override { return "HermitKingIdleState"; }
    // Picks the next spot to wander to.
    void Enter() override {
        // This override replaces the template's Enter, so without the call the shared idle set-up
        // would be skipped.
        MobIdleState::Enter();
        _playerController->UpdateAIPathDestination(_playerController->GetRandomPosition());
    }
};

class HermitKingMoveState final : public MobChaseState<AiHermitKingPlayerController> {
public:
    const char* Name() const override { return "HermitKingMoveState"; }
};

class HermitKingAttackState final : public MobVolleyAttackState<AiHermitKingPlayerController> {
public:
    const char* Name() const override { return "HermitKingAttackState"; }
};

class HermitKingDeadState final : public MobDeadState<AiHermitKingPlayerController> {
public:
    const char* Name() const override { return "HermitKingDeadState"; }
};

}  // namespace tavrill

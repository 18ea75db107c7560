/*
 * Gives the bomb its four states, each a shared template filled with the bomb's controller type.
 * Behaviour is inherited, and the classes themselves hold no data.
 */
#pragma once
#include "game/enemies/AiBombPlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class BombIdleState final : public MobIdleState<AiBombPlayerController> {
public:
    // The returned pointer is to a string literal, so it stays valid after the state is destroyed.
    const char* Name() const override { return "BombIdleState"; }
};

class BombMoveState final : public MobChaseState<AiBombPlayerController> {
public:
    const char* Name() const override { return "BombMoveState"; }
};

class BombAttackState final : public MobShotAttackState<AiBombPlayerController> {
public:
    const char* Name() const override { return "BombAttackState"; }
};

class BombDeadState final : public MobDeadState<AiBombPlayerController> {
public:
    const char* Name() const override { return "BombDeadState"; }
};

}  // namespace tavrill

/*
 * Gives the blossom its idle, chase, shot attack and dead states by filling the shared templates
 * with its controller type. Each class overrides just Name, and being final it cannot be derived
 * from further.
 */
#pragma once
#include "game/enemies/AiBlossomPlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class BlossomIdleState final : public MobIdleState<AiBlossomPlayerController> {
public:
    const char* Name() const override { return "BlossomIdleState"; }
};

// The move state is built on the chase template.
class BlossomMoveState final : public MobChaseState<AiBlossomPlayerController> {
public:
    const char* Name() const override { return "BlossomMoveState"; }
};

class BlossomAttackState final : public MobShotAttackState<AiBlossomPlayerController> {
public:
    const char* Name() const override { return "BlossomAttackState"; }
};

class BlossomDeadState final : public MobDeadState<AiBlossomPlayerController> {
public:
    const char* Name() const override { return "BlossomDeadState"; }
};

}  // namespace tavrill

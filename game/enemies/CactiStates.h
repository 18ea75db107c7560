/*
 * Defines the idle, attack and dead states of the Cacti enemy by binding shared state templates to
 * its controller, adding only a name to each. No move state is among them.
 */
#pragma once
#include "game/enemies/AiCactiPlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class CactiIdleState final : public MobIdleState<AiCactiPlayerController> {
public:
    const char* Name() const override { return "CactiIdleState"; }
};

class CactiAttackState final : public MobShotAttackState<AiCactiPlayerController> {
public:
    const char* Name() const override { return "CactiAttackState"; }
};

class CactiDeadState final : public MobDeadState<AiCactiPlayerController> {
public:
    const char* Name() const override { return "CactiDeadState"; }
};

}  // namespace tavrill

/*
 * Ties the shared idle, chase, shot-attack and dead templates to the DragonFire controller. The
 * template argument fixes the controller type a state works on, so these classes fit only a state
 * machine of that kind; beyond that they just add their names.
 */
#pragma once
#include "game/enemies/AiDragonFirePlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class DragonFireIdleState final : public MobIdleState<AiDragonFirePlayerController> {
public:
    const char* Name() const override { return "DragonFireIdleState"; }
};

class DragonFireMoveState final : public MobChaseState<AiDragonFirePlayerController> {
public:
    const char* Name() const override { return "DragonFireMoveState"; }
};

class DragonFireAttackState final : public MobShotAttackState<AiDragonFirePlayerController> {
public:
    const char* Name() const override { return "DragonFireAttackState"; }
};

class DragonFireDeadState final : public MobDeadState<AiDragonFirePlayerController> {
public:
    const char* Name() const override { return "DragonFireDeadState"; }
};

}  // namespace tavrill

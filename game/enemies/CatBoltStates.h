/*
 * Gives the CatBolt enemy its four states by binding the shared idle, chase, shot-attack and dead
 * templates to its controller. The behaviour comes from those templates; a class here adds only
 * its name.
 */
#pragma once
#include "game/enemies/AiCatBoltPlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class CatBoltIdleState final : public MobIdleState<AiCatBoltPlayerController> {
public:
    const char* Name() const override { return "CatBoltIdleState"; }
};

class CatBoltMoveState final : public MobChaseState<AiCatBoltPlayerController> {
public:
    const char* Name() const override { return "CatBoltMoveState"; }
};

class CatBoltAttackState final : public MobShotAttackState<AiCatBoltPlayerController> {
public:
    const char* Name() const override { return "CatBoltAttackState"; }
};

class CatBoltDeadState final : public MobDeadState<AiCatBoltPlayerController> {
public:
    const char* Name() const override { return "CatBoltDeadState"; }
};

}  // namespace tavrill

/*
 * Makes the GolemEarth enemy's four states from the shared idle, chase, smash-volley and dead
 * templates, with its controller as the template argument. Nothing but the name is overridden, so
 * behaviour special to this kind would need a further override here.
 */
#pragma once
#include "game/enemies/AiGolemEarthPlayerController.h"
#include "game/enemies/MobSmashVolleyAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class GolemEarthIdleState final : public MobIdleState<AiGolemEarthPlayerController> {
public:
    const char* Name() const override { return "GolemEarthIdleState"; }
};

class GolemEarthMoveState final : public MobChaseState<AiGolemEarthPlayerController> {
public:
    const char* Name() const override { return "GolemEarthMoveState"; }
};

class GolemEarthAttackState final : public MobSmashVolleyAttackState<AiGolemEarthPlayerController> {
public:
    const char* Name() const override { return "GolemEarthAttackState"; }
};

class GolemEarthDeadState final : public MobDeadState<AiGolemEarthPlayerController> {
public:
    const char* Name() const override { return "GolemEarthDeadState"; }
};

}  // namespace tavrill

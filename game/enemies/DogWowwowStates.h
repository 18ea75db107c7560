/*
 * Supplies the four states of the DogWowwow enemy as named versions of the shared idle, chase,
 * dash-attack and dead templates.
 */
#pragma once
#include "game/enemies/AiDogWowwowPlayerController.h"
#include "game/enemies/MobDashAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class DogWowwowIdleState final : public MobIdleState<AiDogWowwowPlayerController> {
public:
    const char* Name() const override { return "DogWowwowIdleState"; }
};

class DogWowwowMoveState final : public MobChaseState<AiDogWowwowPlayerController> {
public:
    const char* Name() const override { return "DogWowwowMoveState"; }
};

// The controller must offer a static kDash row and a DashAttack flag: the template reads the first
// and switches the second.
class DogWowwowAttackState final : public MobDashAttackState<AiDogWowwowPlayerController> {
public:
    const char* Name() const override { return "DogWowwowAttackState"; }
};

class DogWowwowDeadState final : public MobDeadState<AiDogWowwowPlayerController> {
public:
    const char* Name() const override { return "DogWowwowDeadState"; }
};

}  // namespace tavrill

/*
 * Plugs AiSunfloraPixiePlayerController into the common idle, chase, shot attack and dead
 * templates, each under its own state name. No method but Name is overridden, so behaviour special
 * to this mob would need a new override here instead of an edit to the templates.
 */
#pragma once
#include "game/enemies/AiSunfloraPixiePlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class SunfloraPixieIdleState final : public MobIdleState<AiSunfloraPixiePlayerController> {
public:
    const char* Name() const override { return "SunfloraPixieIdleState"; }
};

class SunfloraPixieMoveState final : public MobChaseState<AiSunfloraPixiePlayerController> {
public:
    const char* Name() const override { return "SunfloraPixieMoveState"; }
};

class SunfloraPixieAttackState final : public MobShotAttackState<AiSunfloraPixiePlayerController> {
public:
    const char* Name() const override { return "SunfloraPixieAttackState"; }
};

class SunfloraPixieDeadState final : public MobDeadState<AiSunfloraPixiePlayerController> {
public:
    const char* Name() const override { return "SunfloraPixieDeadState"; }
};

}  // namespace tavrill

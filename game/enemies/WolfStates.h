/*
 * Ties AiWolfPlayerController to the shared idle, chase and dead states and, for its attack, to
 * the dash template MobDashAttackState. What these states do comes wholly from the templates; the
 * classes supply names.
 */
#pragma once
#include "game/enemies/AiWolfPlayerController.h"
#include "game/enemies/MobDashAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class WolfIdleState final : public MobIdleState<AiWolfPlayerController> {
public:
    const char* Name() const override { return "WolfIdleState"; }
};

class WolfMoveState final : public MobChaseState<AiWolfPlayerController> {
public:
    const char* Name() const override { return "WolfMoveState"; }
};

class WolfAttackState final : public MobDashAttackState<AiWolfPlayerController> {
public:
    const char* Name() const override { return "WolfAttackState"; }
};

class WolfDeadState final : public MobDeadState<AiWolfPlayerController> {
public:
    const char* Name() const override { return "WolfDeadState"; }
};

}  // namespace tavrill

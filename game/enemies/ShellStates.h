/*
 * Ties the shared idle, chase, dash-attack and dead states to the shell's controller, whose
 * constant rows steer them; only the reported names are added here.
 */
#pragma once
#include "game/enemies/AiShellPlayerController.h"
#include "game/enemies/MobDashAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class ShellIdleState final : public MobIdleState<AiShellPlayerController> {
public:
    const char* Name() const override { return "ShellIdleState"; }
};

class ShellMoveState final : public MobChaseState<AiShellPlayerController> {
public:
    const char* Name() const override { return "ShellMoveState"; }
};

class ShellAttackState final : public MobDashAttackState<AiShellPlayerController> {
public:
    const char* Name() const override { return "ShellAttackState"; }
};

// The base marks the enemy dead before it starts the clip and the despawn delay.
class ShellDeadState final : public MobDeadState<AiShellPlayerController> {
public:
    const char* Name() const override { return "ShellDeadState"; }
};

}  // namespace tavrill

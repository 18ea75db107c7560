/*
 * Ties the shared idle, chase, combo-attack and dead states to the skeleton's controller, whose
 * constant rows steer them; only the reported names are added here.
 */
#pragma once
#include "game/enemies/AiSkeletonPlayerController.h"
#include "game/enemies/MobComboAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class SkeletonIdleState final : public MobIdleState<AiSkeletonPlayerController> {
public:
    const char* Name() const override { return "SkeletonIdleState"; }
};

// The base counts a tick before comparing it, so an `AttackOnTick` of 0 never matches.
class SkeletonMoveState final : public MobChaseState<AiSkeletonPlayerController> {
public:
    const char* Name() const override { return "SkeletonMoveState"; }
};

class SkeletonAttackState final : public MobComboAttackState<AiSkeletonPlayerController> {
public:
    const char* Name() const override { return "SkeletonAttackState"; }
};

class SkeletonDeadState final : public MobDeadState<AiSkeletonPlayerController> {
public:
    const char* Name() const override { return "SkeletonDeadState"; }
};

}  // namespace tavrill

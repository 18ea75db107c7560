/*
 * Ties the shared idle, chase, volley-attack and dead states to the skeleton mage's controller,
 * whose constant rows steer them; only the reported names are added here.
 */
#pragma once
#include "game/enemies/AiSkeletonMagePlayerController.h"
#include "game/enemies/MobStates.h"
#include "game/enemies/MobVolleyAttackState.h"

namespace tavrill {

class SkeletonMageIdleState final : public MobIdleState<AiSkeletonMagePlayerController> {
public:
    const char* Name() const override { return "SkeletonMageIdleState"; }
};

class SkeletonMageMoveState final : public MobChaseState<AiSkeletonMagePlayerController> {
public:
    const char* Name() const override { return "SkeletonMageMoveState"; }
};

// The base fixes the bolt directions on entry, so turning during the clip does not change where
// they fly.
class SkeletonMageAttackState final : public MobVolleyAttackState<AiSkeletonMagePlayerController> {
public:
    const char* Name() const override { return "SkeletonMageAttackState"; }
};

class SkeletonMageDeadState final : public MobDeadState<AiSkeletonMagePlayerController> {
public:
    const char* Name() const override { return "SkeletonMageDeadState"; }
};

}  // namespace tavrill

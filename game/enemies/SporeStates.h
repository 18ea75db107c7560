/*
 * Binds the four shared mob states, for idling, chasing, shot attacks and death, to
 * AiSporePlayerController. The classes here add a state name and nothing else, so changing how
 * they behave means changing the base templates.
 */
#pragma once
#include "game/enemies/AiSporePlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class SporeIdleState final : public MobIdleState<AiSporePlayerController> {
public:
    const char* Name() const override { return "SporeIdleState"; }
};

class SporeMoveState final : public MobChaseState<AiSporePlayerController> {
public:
    const char* Name() const override { return "SporeMoveState"; }
};

class SporeAttackState final : public MobShotAttackState<AiSporePlayerController> {
public:
    const char* Name() const override { return "SporeAttackState"; }
};

class SporeDeadState final : public MobDeadState<AiSporePlayerController> {
public:
    const char* Name() const override { return "SporeDeadState"; }
};

}  // namespace tavrill

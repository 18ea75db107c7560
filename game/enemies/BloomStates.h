/*
 * Binds the shared idle, shot attack and dead state templates to the bloom's controller. The
 * subclasses add nothing but their names, so a change in behaviour belongs in the templates or the
 * controller.
 */
#pragma once
#include "game/enemies/AiBloomPlayerController.h"
#include "game/enemies/MobShotAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class BloomIdleState final : public MobIdleState<AiBloomPlayerController> {
public:
    const char* Name() const override { return "BloomIdleState"; }
};

class BloomAttackState final : public MobShotAttackState<AiBloomPlayerController> {
public:
    const char* Name() const override { return "BloomAttackState"; }
};

class BloomDeadState final : public MobDeadState<AiBloomPlayerController> {
public:
    const char* Name() const override { return "BloomDeadState"; }
};

}  // namespace tavrill

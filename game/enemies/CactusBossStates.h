/*
 * Binds the shared idle, chase and dead templates to the cactus boss and declares an attack of its
 * own. MobEventAttackState runs that attack: it calls Begin on entry, passes each clip event to
 * OnAnimationEvent and calls End on exit.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/enemies/AiCactusBossPlayerController.h"
#include "game/enemies/MobEventAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class CactusBossIdleState final : public MobIdleState<AiCactusBossPlayerController> {
public:
    const char* Name() const override { return "CactusBossIdleState"; }
};

class CactusBossMoveState final : public MobChaseState<AiCactusBossPlayerController> {
public:
    const char* Name() const override { return "CactusBossMoveState"; }
};

// Three charges in four attacks, otherwise a spread of bouncing spines.
class CactusBossAttackState final : public MobEventAttackState<AiCactusBossPlayerController> {
public:
    const char* Name() const override { return "CactusBossAttackState"; }
    bool HandlesAnimationEvent(std::string_view name) const override;

protected:
    void Begin() override;
    void OnAnimationEvent(const std::string& name) override;
    // Called after the event subscription is dropped, so clip events no longer reach this state
    // while it runs.
    void End() override;

private:
    int _dashCount = 0;
};

class CactusBossDeadState final : public MobDeadState<AiCactusBossPlayerController> {
public:
    const char* Name() const override { return "CactusBossDeadState"; }
};

}  // namespace tavrill

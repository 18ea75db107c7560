#pragma once
#include <string>
#include <string_view>

#include "game/enemies/AiDragonInfernoPlayerController.h"
#include "game/enemies/MobEventAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class DragonInfernoIdleState final : public MobIdleState<AiDragonInfernoPlayerController> {
public:
    const char* Name() const override { return "DragonInfernoIdleState"; }
};

class DragonInfernoMoveState final : public MobChaseState<AiDragonInfernoPlayerController> {
public:
    const char* Name() const override { return "DragonInfernoMoveState"; }
};

// Beats its wings for a fan of three, or breathes two bolts; faces the hero on every think tick.
class DragonInfernoAttackState final : public MobEventAttackState<AiDragonInfernoPlayerController> {
public:
    const char* Name() const override { return "DragonInfernoAttackState"; }
    void Tick() override { Mob().LookAtTarget(); }
    // Every event of its clips but the end breathes fire.
    bool HandlesAnimationEvent(std::string_view) const override { return true; }

protected:
    void Begin() override;
    void OnAnimationEvent(const std::string& name) override;
};

class DragonInfernoDeadState final : public MobDeadState<AiDragonInfernoPlayerController> {
public:
    const char* Name() const override { return "DragonInfernoDeadState"; }
};

}  // namespace tavrill

#pragma once
#include <string>
#include <string_view>

#include "game/enemies/AiStickmanPlayerController.h"
#include "game/enemies/MobEventAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class StickmanIdleState final : public MobIdleState<AiStickmanPlayerController> {
public:
    const char* Name() const override { return "StickmanIdleState"; }
};

class StickmanMoveState final : public MobChaseState<AiStickmanPlayerController> {
public:
    const char* Name() const override { return "StickmanMoveState"; }
};

// Draws and shoots one arrow per clip; without idling it keeps shooting
// while the hero stays within its distance.
class StickmanAttackState final : public MobEventAttackState<AiStickmanPlayerController> {
public:
    const char* Name() const override { return "StickmanAttackState"; }
    bool HandlesAnimationEvent(std::string_view name) const override;

protected:
    void Begin() override;
    void OnAnimationEvent(const std::string& name) override;
};

class StickmanDeadState final : public MobDeadState<AiStickmanPlayerController> {
public:
    const char* Name() const override { return "StickmanDeadState"; }
};

}  // namespace tavrill

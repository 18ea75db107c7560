#pragma once
#include <string>
#include <string_view>

#include "game/enemies/AiWarewolfPlayerController.h"
#include "game/enemies/MobEventAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class WarewolfIdleState final : public MobIdleState<AiWarewolfPlayerController> {
public:
    const char* Name() const override { return "WarewolfIdleState"; }
};

class WarewolfMoveState final : public MobChaseState<AiWarewolfPlayerController> {
public:
    const char* Name() const override { return "WarewolfMoveState"; }
};

// Smashes a hero that is close; otherwise runs at it up to three times or
// throws three volleys with a breath between them.
class WarewolfAttackState final : public MobEventAttackState<AiWarewolfPlayerController> {
public:
    const char* Name() const override { return "WarewolfAttackState"; }
    bool HandlesAnimationEvent(std::string_view name) const override;

protected:
    void Begin() override;
    void OnAnimationEvent(const std::string& name) override;
    void End() override;

private:
    int _runCount = 0;
    int _projectileAttackCount = 0;
};

class WarewolfDeadState final : public MobDeadState<AiWarewolfPlayerController> {
public:
    const char* Name() const override { return "WarewolfDeadState"; }
};

}  // namespace tavrill

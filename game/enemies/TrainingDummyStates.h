#pragma once
#include <string>
#include <string_view>

#include "game/enemies/AiTrainingDummyPlayerController.h"
#include "game/enemies/MobEventAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

class TrainingDummyIdleState final : public MobIdleState<AiTrainingDummyPlayerController> {
public:
    const char* Name() const override { return "TrainingDummyIdleState"; }
};

class TrainingDummyMoveState final : public MobChaseState<AiTrainingDummyPlayerController> {
public:
    const char* Name() const override { return "TrainingDummyMoveState"; }
};

// Spins its arms at a hero that is close, otherwise fires two bouncing bolts.
class TrainingDummyAttackState final : public MobEventAttackState<AiTrainingDummyPlayerController> {
public:
    const char* Name() const override { return "TrainingDummyAttackState"; }
    // Every event of its clips is a blow except the two it names.
    bool HandlesAnimationEvent(std::string_view) const override { return true; }

protected:
    void Begin() override;
    void OnAnimationEvent(const std::string& name) override;
};

class TrainingDummyDeadState final : public MobDeadState<AiTrainingDummyPlayerController> {
public:
    const char* Name() const override { return "TrainingDummyDeadState"; }
};

}  // namespace tavrill

/*
 * Ties the shared idle, chase and dead states to the snake naga's controller and declares an
 * attack of its own on top of the event-driven attack base. The first three take their behaviour
 * from the controller's rows, while the attack overrides the base's begin, event and end steps.
 */
#pragma once
#include <string>
#include <string_view>

#include "game/enemies/AiSnakeNagaPlayerController.h"
#include "game/enemies/MobEventAttackState.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

// The base tests for a near hero before it counts the tick, so such a hero can be attacked without
// waiting.
class SnakeNagaIdleState final : public MobIdleState<AiSnakeNagaPlayerController> {
public:
    const char* Name() const override { return "SnakeNagaIdleState"; }
};

class SnakeNagaMoveState final : public MobChaseState<AiSnakeNagaPlayerController> {
public:
    const char* Name() const override { return "SnakeNagaMoveState"; }
};

// Bites when close; otherwise dashes up to three times or sweeps five bolts across its front.
class SnakeNagaAttackState final : public MobEventAttackState<AiSnakeNagaPlayerController> {
public:
    const char* Name() const override { return "SnakeNagaAttackState"; }
    bool HandlesAnimationEvent(std::string_view name) const override;

protected:
    void Begin() override;
    void OnAnimationEvent(const std::string& name) override;
    void End() override;

private:
    void SetDash(bool on);
    void Bite();
    // Kept in the state so that the count lasts from one call to the next.
    int _dashCount = 0;
};

class SnakeNagaDeadState final : public MobDeadState<AiSnakeNagaPlayerController> {
public:
    const char* Name() const override { return "SnakeNagaDeadState"; }
};

}  // namespace tavrill

/*
 * Builds the earth golem's idle, move, attack and dead states, a fresh object per call that the
 * caller owns; they share no data through these factories, and the golem's tuning sits in the
 * class's constant rules.
 */
#include "game/enemies/AiGolemEarthPlayerController.h"

#include "game/enemies/GolemEarthStates.h"

namespace tavrill {

auto AiGolemEarthPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<GolemEarthIdleState>();
}
auto AiGolemEarthPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<GolemEarthMoveState>();
}
auto AiGolemEarthPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<GolemEarthAttackState>();
}
auto AiGolemEarthPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<GolemEarthDeadState>();
}

}  // namespace tavrill

/*
 * Builds the snake's four states, each a new object owned by the caller, and lets its body be
 * switched between kinematic and free.
 */
#include "game/enemies/AiSnakePlayerController.h"

#include "engine/physics/Rigidbody.h"
#include "game/enemies/SnakeStates.h"

namespace tavrill {

auto AiSnakePlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<SnakeIdleState>(); }
auto AiSnakePlayerController::MakeMoveState() -> std::unique_ptr<State> { return std::make_unique<SnakeMoveState>(); }
auto AiSnakePlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<SnakeAttackState>();
}
auto AiSnakePlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<SnakeDeadState>(); }

void AiSnakePlayerController::SetBodyKinematic(bool kinematic) {
    // A snake without a rigidbody is left as it is.
    if (Rigidbody* body = Body()) body->SetKinematic(kinematic);
}

}  // namespace tavrill

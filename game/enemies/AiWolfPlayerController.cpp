/*
 * Makes the wolf's four states, one factory for each. Every call returns a new object that the
 * caller owns, so two wolves share no state object through these factories.
 */
#include "game/enemies/AiWolfPlayerController.h"

#include "game/enemies/WolfStates.h"

namespace tavrill {

auto AiWolfPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<WolfIdleState>(); }
auto AiWolfPlayerController::MakeMoveState() -> std::unique_ptr<State> { return std::make_unique<WolfMoveState>(); }
auto AiWolfPlayerController::MakeAttackState() -> std::unique_ptr<State> { return std::make_unique<WolfAttackState>(); }
auto AiWolfPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<WolfDeadState>(); }

}  // namespace tavrill

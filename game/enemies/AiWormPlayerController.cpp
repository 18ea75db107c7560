/*
 * Makes the worm's idle, attack and dead states as new objects owned by the caller; no move state
 * is made here.
 */
#include "game/enemies/AiWormPlayerController.h"

#include "game/enemies/WormStates.h"

namespace tavrill {

auto AiWormPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<WormIdleState>(); }
auto AiWormPlayerController::MakeAttackState() -> std::unique_ptr<State> { return std::make_unique<WormAttackState>(); }
auto AiWormPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<WormDeadState>(); }

}  // namespace tavrill

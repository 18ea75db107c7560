/*
 * Supplies the bomb's idle, move, attack and dead states, each newly made and owned by the caller.
 * Tick counts, speeds and the lob are set in the header, not here.
 */
#include "game/enemies/AiBombPlayerController.h"

#include "game/enemies/BombStates.h"

namespace tavrill {

auto AiBombPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<BombIdleState>(); }
auto AiBombPlayerController::MakeMoveState() -> std::unique_ptr<State> { return std::make_unique<BombMoveState>(); }
auto AiBombPlayerController::MakeAttackState() -> std::unique_ptr<State> { return std::make_unique<BombAttackState>(); }
auto AiBombPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<BombDeadState>(); }

}  // namespace tavrill

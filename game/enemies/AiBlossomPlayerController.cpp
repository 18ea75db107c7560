/*
 * Supplies the state objects for the Blossom controller. Each factory returns a new state owned by
 * the caller, so state kept in one is not shared between flowers; the timings and shots are in the
 * header's tables.
 */
#include "game/enemies/AiBlossomPlayerController.h"

#include "game/enemies/BlossomStates.h"

namespace tavrill {

auto AiBlossomPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<BlossomIdleState>();
}
auto AiBlossomPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<BlossomMoveState>();
}
auto AiBlossomPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<BlossomAttackState>();
}
auto AiBlossomPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<BlossomDeadState>();
}

}  // namespace tavrill

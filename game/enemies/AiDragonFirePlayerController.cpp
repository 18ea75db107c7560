/*
 * Supplies the fire dragon's four states, each newly made and owned by the caller. The header's
 * kShot table ties the spell clip to the breath clip and sets the bouncing pair of fireballs.
 */
#include "game/enemies/AiDragonFirePlayerController.h"

#include "game/enemies/DragonFireStates.h"

namespace tavrill {

auto AiDragonFirePlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<DragonFireIdleState>();
}
auto AiDragonFirePlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<DragonFireMoveState>();
}
auto AiDragonFirePlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<DragonFireAttackState>();
}
auto AiDragonFirePlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<DragonFireDeadState>();
}

}  // namespace tavrill

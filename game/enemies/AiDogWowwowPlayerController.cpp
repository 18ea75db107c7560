/*
 * Supplies the dog's four states, each newly made and owned by the caller. The choice between
 * slash and dash, the dash limit and the clip names are set in the header's kDash table.
 */
#include "game/enemies/AiDogWowwowPlayerController.h"

#include "game/enemies/DogWowwowStates.h"

namespace tavrill {

auto AiDogWowwowPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<DogWowwowIdleState>();
}
auto AiDogWowwowPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<DogWowwowMoveState>();
}
auto AiDogWowwowPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<DogWowwowAttackState>();
}
auto AiDogWowwowPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<DogWowwowDeadState>();
}

}  // namespace tavrill

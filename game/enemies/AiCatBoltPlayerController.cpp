/*
 * Supplies the storm cat's four states, each newly made and owned by the caller. The order of
 * charging up and firing is not decided here but by the cues in the header's kShot table.
 */
#include "game/enemies/AiCatBoltPlayerController.h"

#include "game/enemies/CatBoltStates.h"

namespace tavrill {

auto AiCatBoltPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<CatBoltIdleState>();
}
auto AiCatBoltPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<CatBoltMoveState>();
}
auto AiCatBoltPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<CatBoltAttackState>();
}
auto AiCatBoltPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<CatBoltDeadState>();
}

}  // namespace tavrill

/*
 * Connects the skeleton mage's controller to its own idle, move, attack and dead states; the
 * factories read nothing from the controller, so the states they return do not depend on when they
 * are called.
 */
#include "game/enemies/AiSkeletonMagePlayerController.h"

#include "game/enemies/SkeletonMageStates.h"

namespace tavrill {

auto AiSkeletonMagePlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonMageIdleState>();
}
auto AiSkeletonMagePlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonMageMoveState>();
}
auto AiSkeletonMagePlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonMageAttackState>();
}
auto AiSkeletonMagePlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonMageDeadState>();
}

}  // namespace tavrill

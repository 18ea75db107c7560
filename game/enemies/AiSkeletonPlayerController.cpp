/*
 * Makes the skeleton's states, one new object per call, passed to the caller as the owner; a
 * different behaviour for one phase is plugged in by changing the type that its factory builds.
 */
#include "game/enemies/AiSkeletonPlayerController.h"

#include "game/enemies/SkeletonStates.h"

namespace tavrill {

auto AiSkeletonPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonIdleState>();
}
auto AiSkeletonPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonMoveState>();
}
auto AiSkeletonPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonAttackState>();
}
auto AiSkeletonPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<SkeletonDeadState>();
}

}  // namespace tavrill

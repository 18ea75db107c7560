/*
 * Supplies the hermit king's four states and gives it a physics step of its own, which turns it
 * while idle and walks it while moving.
 */
#include "game/enemies/AiHermitKingPlayerController.h"

#include "game/enemies/HermitKingStates.h"

namespace tavrill {

auto AiHermitKingPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<HermitKingIdleState>();
}
auto AiHermitKingPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<HermitKingMoveState>();
}
auto AiHermitKingPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<HermitKingAttackState>();
}
auto AiHermitKingPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<HermitKingDeadState>();
}

void AiHermitKingPlayerController::OnPhysicsStep() {
    // Attack and dead fall to the default, so this step neither turns nor moves the body in those
    // states.
    switch (CurrentStateType()) {
        case StateType::Idle:
            RotateToPath(kRules.Movement.TurnSpeed);
            break;
        case StateType::Move:
            Move();
            break;
        default:
            break;
    }
}

// Its arena may have changed since it last lived: the wander spots are read anew.
void AiHermitKingPlayerController::HandleRespawnAiPlayer() {
    // This comes before ToIdle so that the idle state's entry already sees the refreshed nodes.
    CacheGraphNodes();
    ToIdle();
}

}  // namespace tavrill

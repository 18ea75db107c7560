/*
 * Creates the scorpion's state objects on request and hands over ownership through unique_ptr;
 * nothing is cached here, so two calls to one factory give two independent states that each start
 * from their own defaults.
 */
#include "game/enemies/AiScorpionPlayerController.h"

#include "game/enemies/ScorpionStates.h"

namespace tavrill {

auto AiScorpionPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<ScorpionIdleState>();
}
auto AiScorpionPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<ScorpionMoveState>();
}
auto AiScorpionPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<ScorpionAttackState>();
}
auto AiScorpionPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<ScorpionDeadState>();
}

}  // namespace tavrill

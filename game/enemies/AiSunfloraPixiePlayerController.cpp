/*
 * Creates the sunflower pixie's idle, move, attack and dead states as separate objects owned by
 * the caller; the choice between its two attacks is not made here but follows from the shot rules.
 */
#include "game/enemies/AiSunfloraPixiePlayerController.h"

#include "game/enemies/SunfloraPixieStates.h"

namespace tavrill {

auto AiSunfloraPixiePlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<SunfloraPixieIdleState>();
}
auto AiSunfloraPixiePlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<SunfloraPixieMoveState>();
}
auto AiSunfloraPixiePlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<SunfloraPixieAttackState>();
}
auto AiSunfloraPixiePlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<SunfloraPixieDeadState>();
}

}  // namespace tavrill

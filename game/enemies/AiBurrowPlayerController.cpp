/*
 * Supplies the burrower's states, each newly made and owned by the caller. There is no move
 * factory, in keeping with the header's chase rules, which are left at their defaults.
 */
#include "game/enemies/AiBurrowPlayerController.h"

#include "game/enemies/BurrowStates.h"

namespace tavrill {

auto AiBurrowPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<BurrowIdleState>(); }
auto AiBurrowPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<BurrowAttackState>();
}
auto AiBurrowPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<BurrowDeadState>(); }

}  // namespace tavrill

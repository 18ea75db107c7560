/*
 * Provides the spore's states for the shared mob controller; each factory only allocates, and the
 * lob itself is described by the shot rules in the class rather than by anything here.
 */
#include "game/enemies/AiSporePlayerController.h"

#include "game/enemies/SporeStates.h"

namespace tavrill {

auto AiSporePlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<SporeIdleState>(); }
auto AiSporePlayerController::MakeMoveState() -> std::unique_ptr<State> { return std::make_unique<SporeMoveState>(); }
auto AiSporePlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<SporeAttackState>();
}
auto AiSporePlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<SporeDeadState>(); }

}  // namespace tavrill

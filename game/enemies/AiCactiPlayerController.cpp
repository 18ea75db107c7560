/*
 * Supplies the cactus's states, each newly made and owned by the caller. It has no move factory
 * because the rooted cactus goes from idle straight to its attack.
 */
#include "game/enemies/AiCactiPlayerController.h"

#include "game/enemies/CactiStates.h"

namespace tavrill {

auto AiCactiPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<CactiIdleState>(); }
auto AiCactiPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<CactiAttackState>();
}
auto AiCactiPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<CactiDeadState>(); }

}  // namespace tavrill

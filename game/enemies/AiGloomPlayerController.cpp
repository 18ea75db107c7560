/*
 * Supplies the gloom's four states, each newly made and owned by the caller. Its volley is set by
 * kVolley in the header, which keeps the default rules, so nothing about the shots is decided
 * here.
 */
#include "game/enemies/AiGloomPlayerController.h"

#include "game/enemies/GloomStates.h"

namespace tavrill {

auto AiGloomPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<GloomIdleState>(); }
auto AiGloomPlayerController::MakeMoveState() -> std::unique_ptr<State> { return std::make_unique<GloomMoveState>(); }
auto AiGloomPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<GloomAttackState>();
}
auto AiGloomPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<GloomDeadState>(); }

}  // namespace tavrill

/*
 * Gives the rolling shell's controller its concrete states as base-class pointers, so the code
 * that runs them needs no knowledge of the shell's types; each call allocates a new state.
 */
#include "game/enemies/AiShellPlayerController.h"

#include "game/enemies/ShellStates.h"

namespace tavrill {

auto AiShellPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<ShellIdleState>(); }
auto AiShellPlayerController::MakeMoveState() -> std::unique_ptr<State> { return std::make_unique<ShellMoveState>(); }
auto AiShellPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<ShellAttackState>();
}
auto AiShellPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<ShellDeadState>(); }

}  // namespace tavrill

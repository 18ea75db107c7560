#include "game/enemies/AiBloomPlayerController.h"

#include "game/enemies/BloomStates.h"

namespace tavrill {

auto AiBloomPlayerController::MakeIdleState() -> std::unique_ptr<State> { return std::make_unique<BloomIdleState>(); }
auto AiBloomPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<BloomAttackState>();
}
auto AiBloomPlayerController::MakeDeadState() -> std::unique_ptr<State> { return std::make_unique<BloomDeadState>(); }

// It keeps turning toward the hero in its idle even while the game stands still.
void AiBloomPlayerController::FixedUpdate() {
    MobKindController::FixedUpdate();
    if (!IsPlaying() && CurrentStateType() == StateType::Idle) LookAtTarget();
}

}  // namespace tavrill

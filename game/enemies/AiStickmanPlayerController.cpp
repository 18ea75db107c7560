/*
 * Builds the stickman's states, restores it on respawn and drives its shooting from two animation
 * events: one fires, the other decides what follows. DontUseIdle steers both the respawn and that
 * decision.
 */
#include "game/enemies/AiStickmanPlayerController.h"

#include "engine/core/GameObject.h"
#include "game/enemies/StickmanStates.h"

namespace tavrill {

auto AiStickmanPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<StickmanIdleState>();
}
auto AiStickmanPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<StickmanMoveState>();
}
auto AiStickmanPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<StickmanAttackState>();
}
auto AiStickmanPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<StickmanDeadState>();
}

void AiStickmanPlayerController::HandleRespawnAiPlayer() {
    // The bow reference may be empty, in which case only the state change is done.
    if (GameObject* bow = BowModel.Get()) bow->SetActive(ShowBow);
    if (DontUseIdle)
        ToMove();
    else
        ToIdle();
}

bool StickmanAttackState::HandlesAnimationEvent(std::string_view name) const {
    return IsOneOf(name, {"AttackStart", "AttackEnd"});
}

void StickmanAttackState::Begin() { Mob().PlayAnimation("AttackState"); }

void StickmanAttackState::OnAnimationEvent(const std::string& name) {
    AiStickmanPlayerController& mob = Mob();
    if (name == "AttackStart") {
        // The turn precedes the shot so that it leaves with the stickman already facing its
        // target.
        mob.LookAtTargetInstant();
        Helper().HandleAttack(AttackHelper::AttackOptions{.AttackSpeed = 20.0f});
    } else if (name == "AttackEnd") {
        // With idle in use every shot is followed by a wait. Otherwise a near hero restarts the
        // clip without leaving the attack state, and a far one is chased.
        if (!mob.DontUseIdle)
            mob.ToIdle();
        else if (mob.IsHeroNear())
            mob.PlayAnimation("AttackState");
        else
            mob.ToMove();
    }
}

}  // namespace tavrill

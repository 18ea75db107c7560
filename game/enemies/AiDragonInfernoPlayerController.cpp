/*
 * Supplies the inferno dragon's states and carries out its attack. Begin only picks a clip; the
 * fire itself comes from that clip's animation events, and AttackEnd returns the dragon to idle.
 */
#include "game/enemies/AiDragonInfernoPlayerController.h"

#include "engine/core/Random.h"
#include "game/enemies/DragonInfernoStates.h"

namespace tavrill {

auto AiDragonInfernoPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<DragonInfernoIdleState>();
}
auto AiDragonInfernoPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<DragonInfernoMoveState>();
}
auto AiDragonInfernoPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<DragonInfernoAttackState>();
}
auto AiDragonInfernoPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<DragonInfernoDeadState>();
}

void DragonInfernoAttackState::Begin() {
    // An even draw between 0 and 1 picks the clip.
    Mob().PlayAnimation(Random::Range(0, 2) != 0 ? "AttackWingState" : "AttackProjectileState");
}

void DragonInfernoAttackState::OnAnimationEvent(const std::string& name) {
    AiDragonInfernoPlayerController& mob = Mob();
    if (name == "AttackEnd") {
        mob.ToIdle();
        return;
    }
    // Turn before reading the body's axes below, since the shots take their directions from them.
    mob.LookAtTargetInstant();
    const Transform& body = mob.GetTransform();
    const float speed = AiDragonInfernoPlayerController::kFireSpeed;
    // Any other name that gets this far fires the three-way fan, so a new event that should not
    // shoot must return above.
    if (name == "AttackProjectile")
        Helper().CreateAttackTwo(body.Forward(), -body.Right(), false, true, speed);
    else
        Helper().CreateTreeCrossArrow(body.Forward(), body.Up(), false, true, speed);
}

}  // namespace tavrill

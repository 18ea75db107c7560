/*
 * Builds the training dummy's states and runs its attack: distance picks the clip once at the
 * start, and the clip's events then deal the damage and end the attack.
 */
#include "game/enemies/AiTrainingDummyPlayerController.h"

#include "game/enemies/TrainingDummyStates.h"

namespace tavrill {

auto AiTrainingDummyPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<TrainingDummyIdleState>();
}
auto AiTrainingDummyPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<TrainingDummyMoveState>();
}
auto AiTrainingDummyPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<TrainingDummyAttackState>();
}
auto AiTrainingDummyPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<TrainingDummyDeadState>();
}

void TrainingDummyAttackState::Begin() {
    // It turns before the clip starts, and the bolts later use the facing the body has when their
    // event arrives.
    Mob().LookAtTargetInstant();
    Mob().PlayAnimation(Mob().IsHeroNear() ? "AttackSpinState" : "ProjectileAttackState");
}

void TrainingDummyAttackState::OnAnimationEvent(const std::string& name) {
    AiTrainingDummyPlayerController& mob = Mob();
    if (name == "AttackEnd") {
        mob.ToIdle();
    } else if (name == "ProjectileAttack") {
        const Transform& body = mob.GetTransform();
        Helper().CreateAttackTwo(body.Forward(), -body.Right(), false, true, 10.0f);
    } else {
        // Every event name not matched above counts as a melee hit, so a new kind of event needs
        // its own branch before this one.
        mob.MeleeHit();
    }
}

}  // namespace tavrill

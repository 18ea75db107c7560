/*
 * Runs the werewolf's attack from animation events. Begin picks a smash for a near hero, otherwise
 * a run of charges or a series of bolt volleys; the clip events then fire, hit, count the rounds
 * and finally return to idle. The volley pause is a routine on the controller, which restarts the
 * clip between rounds, and End undoes the run's flag and speed.
 */
#include "game/enemies/AiWarewolfPlayerController.h"

#include "engine/core/Random.h"
#include "game/enemies/WarewolfStates.h"

namespace tavrill {

auto AiWarewolfPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<WarewolfIdleState>();
}
auto AiWarewolfPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<WarewolfMoveState>();
}
auto AiWarewolfPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<WarewolfAttackState>();
}
auto AiWarewolfPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<WarewolfDeadState>();
}

namespace {
constexpr float kVolleySpeed = 10.0f;
constexpr int kVolleys = 3;
constexpr int kRuns = 3;
}  // namespace

// A werewolf that died in the pause stays down.
Routine AiWarewolfPlayerController::VolleyPause() {
    PlayAnimation("IdleState");
    // The routine gives up control here, so death can come during the wait and is checked only
    // afterwards.
    co_await WaitForSeconds{kVolleyPause};
    if (!IsDead) PlayAnimation("AttackProjectileState");
}

bool WarewolfAttackState::HandlesAnimationEvent(std::string_view name) const {
    return IsOneOf(name, {"RunForwardEnd", "SmashAttackEnd", "ProjectileAttack", "ProjectileAttackEnd", "SmashAttack"});
}

void WarewolfAttackState::Begin() {
    AiWarewolfPlayerController& mob = Mob();
    mob.RunForward = false;
    // Both counts belong to a single attack and start again at zero on each entry.
    _projectileAttackCount = 0;
    _runCount = 0;
    mob.LookAtTargetInstant();
    if (mob.IsHeroNear()) {
        mob.PlayAnimation("AttackSmashState");
    } else if (Random::Range(0, 2) != 0) {
        mob.RunForward = false;
        mob.PlayAnimation("AttackProjectileState");
    } else {
        mob.RunForward = true;
        // The run is faster than the 1.5 that End sets, and the path is refreshed before the clip
        // starts.
        mob.SetSpeed(2.0f, 50.0f);
        mob.UpdateAIPathDestination();
        mob.PlayAnimation("AttackRunFowardState");
    }
}

void WarewolfAttackState::OnAnimationEvent(const std::string& name) {
    AiWarewolfPlayerController& mob = Mob();
    if (name == "RunForwardEnd") {
        // A near hero ends the charges at once with a smash. Otherwise the first and second run
        // ends change nothing but the count, and the third goes to idle.
        if (mob.IsHeroNear())
            mob.PlayAnimation("AttackSmashState");
        else if (++_runCount >= kRuns)
            mob.ToIdle();
    } else if (name == "SmashAttackEnd") {
        mob.ToIdle();
    } else if (name == "ProjectileAttack") {
        const Transform& body = mob.GetTransform();
        // One volley sends a pair ahead and single bolts back, right and left, all at the same
        // speed.
        Helper().CreateAttackTwo(body.Forward(), -body.Right(), false, true, kVolleySpeed);
        Helper().CreateAttack(-body.Forward(), false, true, kVolleySpeed);
        Helper().CreateAttack(body.Right(), false, true, kVolleySpeed);
        Helper().CreateAttack(-body.Right(), false, true, kVolleySpeed);
    } else if (name == "ProjectileAttackEnd") {
        // Counts 1 and 2 lead to a pause and another volley, count 3 to idle, so three volleys
        // have two pauses between them.
        if (++_projectileAttackCount < kVolleys)
            mob.StartRoutine(mob.VolleyPause());
        else
            mob.ToIdle();
    } else if (name == "SmashAttack") {
        mob.MeleeHit();
    }
}

void WarewolfAttackState::End() {
    AiWarewolfPlayerController& mob = Mob();
    mob.RunForward = false;
    mob.SetSpeed(1.5f, 50.0f);
    mob.UpdateAIPathDestination();
}

}  // namespace tavrill

/*
 * Supplies the cactus boss's states and carries out its attack. Begin picks a charge or a spine
 * volley, animation events then drive the chosen attack until one of them sends the boss to idle,
 * and End restores the walking setup. The controller's DashAttack flag links the two sides: the
 * attack state sets it, and the movement rules read it through IsDashing.
 */
#include "game/enemies/AiCactusBossPlayerController.h"

#include "engine/core/Random.h"
#include "game/enemies/CactusBossStates.h"

namespace tavrill {

auto AiCactusBossPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<CactusBossIdleState>();
}
auto AiCactusBossPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<CactusBossMoveState>();
}
auto AiCactusBossPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<CactusBossAttackState>();
}
auto AiCactusBossPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<CactusBossDeadState>();
}

namespace {
constexpr MobSpeed kChargeSpeed{20.0f, 50.0f};
// The same pair as the chase speeds in the header's kRules, so change them together.
constexpr MobSpeed kStrideSpeed{5.0f, 50.0f};
constexpr int kCharges = 3;
}  // namespace

bool CactusBossAttackState::HandlesAnimationEvent(std::string_view name) const {
    return IsOneOf(name, {"AttackDash", "AttackProjectileCreate", "AttackProjectileEnd"});
}

// Two fair coins: spines only on (0, 1), so it charges three times in four.
void CactusBossAttackState::Begin() {
    AiCactusBossPlayerController& mob = Mob();
    // The upper bound is excluded, so each draw is 0 or 1.
    const int first = Random::Range(0, 2);
    const int second = Random::Range(0, 2);
    if (first != 0 || second != 1) {
        mob.DashAttack = true;
        mob.SetSpeed(kChargeSpeed);
        mob.UpdateAIPathDestination();
        mob.PlayAnimation("AttackDashState");
    } else {
        mob.PlayAnimation("AttackProjectileState");
        mob.DashAttack = false;
    }
}

void CactusBossAttackState::OnAnimationEvent(const std::string& name) {
    AiCactusBossPlayerController& mob = Mob();
    if (name == "AttackDash") {
        // The count goes up before the test, so the first two events let the charge go on and the
        // third ends it.
        if (++_dashCount >= kCharges) mob.ToIdle();
    } else if (name == "AttackProjectileCreate") {
        mob.LookAtTargetInstant();
        Helper().HandleAttack(AttackHelper::AttackOptions{
            .IsBouncing = true, .IsTreeCrossArrow = true, .IsSideArrow = true, .AttackSpeed = 10.0f});
    } else if (name == "AttackProjectileEnd") {
        mob.ToIdle();
    }
}

void CactusBossAttackState::End() {
    AiCactusBossPlayerController& mob = Mob();
    // Cleared here whichever attack ran, so a charge does not leave the flag on for later states.
    mob.DashAttack = false;
    mob.SetSpeed(kStrideSpeed);
    mob.UpdateAIPathDestination();
}

}  // namespace tavrill

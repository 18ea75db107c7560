/*
 * Runs the naga's attack as a chain of animation events. Begin chooses a bite, a dash or a bolt
 * sweep and starts its clip; the events of that clip then land the hit, fire the bolts, count the
 * dashes or return the naga to idle. The dash flag on the controller is shared with the physics
 * step, so SetDash and End keep it in line with the attack.
 */
#include "game/enemies/AiSnakeNagaPlayerController.h"

#include <array>

#include "engine/core/Random.h"
#include "game/enemies/SnakeNagaStates.h"

namespace tavrill {

auto AiSnakeNagaPlayerController::MakeIdleState() -> std::unique_ptr<State> {
    return std::make_unique<SnakeNagaIdleState>();
}
auto AiSnakeNagaPlayerController::MakeMoveState() -> std::unique_ptr<State> {
    return std::make_unique<SnakeNagaMoveState>();
}
auto AiSnakeNagaPlayerController::MakeAttackState() -> std::unique_ptr<State> {
    return std::make_unique<SnakeNagaAttackState>();
}
auto AiSnakeNagaPlayerController::MakeDeadState() -> std::unique_ptr<State> {
    return std::make_unique<SnakeNagaDeadState>();
}

namespace {

// The sweep's bolts, left to right: "LR1".."LR5" fire indices 0..4, "RL5".."RL1" the same.
constexpr std::array<const char*, 5> kLeftToRight{"LR1", "LR2", "LR3", "LR4", "LR5"};
constexpr std::array<const char*, 5> kRightToLeft{"RL5", "RL4", "RL3", "RL2", "RL1"};

// Both sweeps share one set of directions, so LR1 and RL5 give 0 and RL1 gives 4; -1 marks a name
// that is no sweep event.
int SweepIndex(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (name == kLeftToRight[i] || name == kRightToLeft[i]) return i;
    return -1;
}

}  // namespace

bool SnakeNagaAttackState::HandlesAnimationEvent(std::string_view name) const {
    return SweepIndex(name) >= 0 || IsOneOf(name, {"AttackDashEnd", "AttackEnd", "Biting"});
}

// Flag, speed and path change together, so a dash starts with a current destination.
void SnakeNagaAttackState::SetDash(bool on) {
    AiSnakeNagaPlayerController& mob = Mob();
    mob.DashAttack = on;
    mob.SetSpeed(on ? AiSnakeNagaPlayerController::kDashSpeed : AiSnakeNagaPlayerController::kStandSpeed);
    mob.UpdateAIPathDestination();
}

void SnakeNagaAttackState::Bite() {
    SetDash(false);
    Mob().PlayAnimation("AttackBiteState");
}

void SnakeNagaAttackState::Begin() {
    AiSnakeNagaPlayerController& mob = Mob();
    _dashCount = 0;
    mob.LookAtTargetInstant();
    if (mob.IsHeroNear()) {
        Bite();
    } else if (Random::Range(0, 2) != 0) {
        SetDash(true);
        mob.PlayAnimation("AttackDashState");
    } else {
        SetDash(false);
        mob.PlayAnimation(Random::Range(0, 2) != 0 ? "AttackProjectileRLState" : "AttackProjectileLRState");
    }
}

void SnakeNagaAttackState::OnAnimationEvent(const std::string& name) {
    AiSnakeNagaPlayerController& mob = Mob();
    if (name == "AttackDashEnd") {
        ++_dashCount;
        // Nearness is tested before the count, so even a third dash that ends close turns into a
        // bite. After a first or second dash that ends far away neither branch runs, and the dash
        // flag and speed stay on.
        if (mob.IsHeroNear()) {
            mob.LookAtTargetInstant();
            Bite();
        } else if (_dashCount >= AiSnakeNagaPlayerController::kMaxDashes) {
            _dashCount = 0;
            mob.ToIdle();
        }
    } else if (name == "AttackEnd") {
        mob.ToIdle();
    } else if (name == "Biting") {
        mob.MeleeHit();
    } else if (const int index = SweepIndex(name); index >= 0) {
        // Turning comes first because the five directions are taken from the body's facing; each
        // bolt of a sweep is therefore aimed anew.
        mob.LookAtTargetInstant();
        const Transform& body = mob.GetTransform();
        glm::vec3 leftCross, rightCross;
        AttackHelper::GetCrossDirections(body.Forward(), body.Up(), leftCross, rightCross);
        const std::array<glm::vec3, 5> directions{-body.Right(), leftCross, body.Forward(), rightCross, body.Right()};
        Helper().CreateAttack(directions[index], false, true, AiSnakeNagaPlayerController::kBoltSpeed);
    }
}

// The dash limit goes to idle with the flag still on, so it is cleared here.
void SnakeNagaAttackState::End() { Mob().DashAttack = false; }

}  // namespace tavrill

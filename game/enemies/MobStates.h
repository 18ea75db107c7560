#pragma once
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "game/characters/BaseState.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

// The idle, chase and dead states every enemy kind shares, run by the kind's
// row. A kind names its own states by deriving from these:
//   class SkeletonIdleState final : public MobIdleState<AiSkeletonPlayerController> {
//       const char* Name() const override { return "SkeletonIdleState"; }
//   };

// Waits: attacks a hero that is near, otherwise starts chasing on the row's tick.
template <class TMob>
class MobIdleState : public BaseState<TMob> {
public:
    StateType SetStateType() override { return StateType::Idle; }
    void Enter() override {
        _tickCount = 0;
        this->_playerController->PlayAnimation("IdleState", 1.0f);
    }
    void Tick() override {
        const MobIdleRules& rules = TMob::kRules.Idle;
        TMob& mob = *this->_playerController;
        if (rules.AttackWhenNear && mob.IsHeroNear()) {
            mob.ToAttack();
            return;
        }
        ++_tickCount;
        if (_tickCount == rules.MoveOnTick)
            mob.ToMove();
        else if (_tickCount == rules.AttackOnTick)
            mob.ToAttack();
    }
    void Exit() override {}

private:
    int _tickCount = 0;
};

// Chases the hero; attacks when near or on the row's tick.
template <class TMob>
class MobChaseState : public BaseState<TMob> {
public:
    StateType SetStateType() override { return StateType::Move; }
    void Enter() override {
        const MobChaseRules& rules = TMob::kRules.Chase;
        TMob& mob = *this->_playerController;
        _tickCount = 0;
        mob.PlayAnimation("MoveState", 1.0f);
        if constexpr (requires { mob.DashAttack; })
            if (rules.DashWhileChasing) mob.DashAttack = true;
        if (rules.HeroPointFirst) HeadFor(MobChaseStep::HeroPoint);
        mob.SetSpeed(rules.EnterSpeed);
        if (rules.RefreshOnEnter) mob.UpdateAIPathDestination();
    }
    void Tick() override {
        const MobChaseRules& rules = TMob::kRules.Chase;
        TMob& mob = *this->_playerController;
        if (rules.AttackWhenNear && mob.IsHeroNear()) {
            mob.ToAttack();
            return;
        }
        const bool attacks = ++_tickCount == rules.AttackOnTick;
        if (!attacks || rules.StepOnAttackTick) HeadFor(rules.EachTick);
        if (attacks) mob.ToAttack();
    }
    void Exit() override {
        const MobChaseRules& rules = TMob::kRules.Chase;
        TMob& mob = *this->_playerController;
        if constexpr (requires { mob.DashAttack; })
            if (rules.DashWhileChasing) mob.DashAttack = false;
        if (!rules.StopAgentOnExit) {
            mob.SetSpeed(rules.ExitSpeed);
        } else if (NavAgent* agent = mob.Agent()) {
            agent->CanMove = false;
            agent->MaxAcceleration = 0.0f;
        }
        if (rules.RefreshOnExit) mob.UpdateAIPathDestination();
    }

private:
    void HeadFor(MobChaseStep step) {
        TMob& mob = *this->_playerController;
        if (step == MobChaseStep::Refresh) {
            mob.UpdateAIPathDestination();
        } else if (step == MobChaseStep::HeroPoint) {
            if (GameObject* hero = mob.TargetInfo.Target.Get())
                mob.UpdateAIPathDestination(hero->GetTransform().Position());
        }
    }

    int _tickCount = 0;
};

// Falls, and goes back to the pool after the kind's despawn delay.
template <class TMob>
class MobDeadState : public BaseState<TMob> {
public:
    StateType SetStateType() override { return StateType::Dead; }
    void Enter() override {
        TMob& mob = *this->_playerController;
        mob.IsDead = true;
        mob.PlayAnimation("DeadState", 1.0f);
        mob.DespawnAfterDeath(TMob::kRules.DespawnMultiple);
    }
    void Tick() override {}
    void Exit() override {}
};

}  // namespace tavrill

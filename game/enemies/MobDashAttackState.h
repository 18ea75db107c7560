#pragma once
#include <string>

#include "engine/core/Event.h"
#include "game/characters/BaseState.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

// Dashes at the hero along the path and bites once near; gives up after the
// row's number of dashes that end far away. The kind's `DashAttack` flag is
// on while dashing (its physics step moves it then), and always off on leaving.
template <class TMob>
class MobDashAttackState : public BaseState<TMob> {
public:
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        TMob& mob = *this->_playerController;
        _dashCount = 0;
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.SetAnimationSpeed(1.0f);
        Choose();
    }
    void Tick() override {}
    void Exit() override {
        this->_playerController->DashAttack = false;
        _animationEvents.Reset();
    }

private:
    bool BiteIfNear() {
        const MobDashRules& rules = TMob::kDash;
        TMob& mob = *this->_playerController;
        if (!rules.NearClip || !mob.IsHeroNear()) return false;
        mob.DashAttack = false;
        mob.PlayAnimation(rules.NearClip);
        return true;
    }
    void Choose() {
        const MobDashRules& rules = TMob::kDash;
        TMob& mob = *this->_playerController;
        if (BiteIfNear()) return;
        if (rules.TurnBeforeDash) mob.LookAtTargetInstant();
        mob.DashAttack = true;
        mob.SetSpeed(rules.DashSpeed);
        mob.UpdateAIPathDestination();
        mob.PlayAnimation(rules.DashClip, rules.DashPlaybackSpeed);
    }
    // A change of state ends this object: nothing of it is touched after one.
    void OnAnimationEvent(const std::string& name) {
        const MobDashRules& rules = TMob::kDash;
        TMob& mob = *this->_playerController;
        if (name == rules.DashEndEvent) {
            if (BiteIfNear()) return;
            if (++_dashCount >= rules.MaxDashes) mob.ToIdle();
        } else if (rules.HitEvent && name == rules.HitEvent) {
            mob.MeleeHit();
        } else if (name == rules.EndEvent) {
            mob.ToIdle();
        }
    }

    int _dashCount = 0;
    Subscription _animationEvents;
};

}  // namespace tavrill

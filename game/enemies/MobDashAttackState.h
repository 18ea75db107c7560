/*
 * Runs a dash attack from clip events, with limits, clips and event names taken from the kind's
 * static kDash row. Enter resets the count, subscribes and calls Choose, which either bites a near
 * hero or starts a dash. The end of a dash can lead to a bite, more dashing or GiveUp; the hit
 * event strikes through MeleeHit, and the end event leaves the state.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/characters/BaseState.h"
#include "game/enemies/MobAnimationEvents.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

// Dashes at the hero along the path and bites once near; gives up after the
// row's number of dashes. The kind's `DashAttack` flag is on while dashing
// (its physics step moves it then), and always off on leaving.
template <class TMob>
class MobDashAttackState : public BaseState<TMob>, public MobAnimationEvents {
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
    bool HandlesAnimationEvent(std::string_view name) const override {
        const MobDashRules& rules = TMob::kDash;
        return IsOneOf(name, {rules.DashEndEvent, rules.HitEvent, rules.EndEvent});
    }

private:
    bool BiteIfNear() {
        const MobDashRules& rules = TMob::kDash;
        TMob& mob = *this->_playerController;
        // A row without a near clip never bites, which leaves the attack with dashes only.
        if (!rules.NearClip || !mob.IsHeroNear()) return false;
        // Turned off before the bite clip, or the dash movement would go on beneath it.
        mob.DashAttack = false;
        const bool alternative = rules.NearClipAlt && Random::Range(0, 2) != 0;
        mob.PlayAnimation(alternative ? rules.NearClipAlt : rules.NearClip);
        return true;
    }
    void Choose() {
        const MobDashRules& rules = TMob::kDash;
        TMob& mob = *this->_playerController;
        if (rules.ChoiceLog) Log::Info(rules.ChoiceLog, mob.SqrDistanceToTarget());
        if (BiteIfNear()) return;
        if (rules.TurnBeforeDash) mob.LookAtTargetInstant();
        mob.DashAttack = true;
        mob.SetSpeed(rules.DashSpeed);
        mob.UpdateAIPathDestination();
        mob.PlayAnimation(rules.DashClip, rules.DashPlaybackSpeed);
    }
    void GiveUp() {
        const MobDashRules& rules = TMob::kDash;
        TMob& mob = *this->_playerController;
        // Without a give-up clip the state ends here and Exit clears the flag. With one, the state
        // stays on while the clip plays.
        if (!rules.GiveUpClip) {
            mob.ToIdle();
            return;
        }
        mob.DashAttack = false;
        mob.PlayAnimation(rules.GiveUpClip);
    }
    void OnDashEnd() {
        const MobDashRules& rules = TMob::kDash;
        if (rules.ChooseAfterEachDash) {
            Choose();
            if (++_dashCount >= rules.MaxDashes) GiveUp();
            return;
        }
        if (BiteIfNear()) return;
        // Below the limit nothing changes: flag, speed and path stay as Choose left them. With
        // MaxDashes 3 and the hero far, two dash ends pass and the third gives up.
        if (++_dashCount >= rules.MaxDashes) GiveUp();
    }
    // A change of state ends this object: nothing of it is touched after one.
    void OnAnimationEvent(const std::string& name) {
        const MobDashRules& rules = TMob::kDash;
        TMob& mob = *this->_playerController;
        // IsOneOf skips null names, so a row may leave out an event it does not use.
        if (IsOneOf(name, {rules.DashEndEvent})) {
            OnDashEnd();
        } else if (IsOneOf(name, {rules.HitEvent})) {
            mob.MeleeHit();
        } else if (IsOneOf(name, {rules.EndEvent})) {
            // ToMove changes nothing for a kind without a move state, so a row that sets EndToMove
            // needs one for the attack to end here.
            if (rules.EndToMove)
                mob.ToMove();
            else
                mob.ToIdle();
        }
    }

    int _dashCount = 0;
    Subscription _animationEvents;
};

}  // namespace tavrill

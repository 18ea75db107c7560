/*
 * Runs a melee attack that alternates between two clips. Enter subscribes to the clip events and
 * starts one clip; the end event of either clip starts the other, so the swings continue by
 * themselves while the hit event strikes through MeleeHit. Tick is the way out, by distance.
 * Clips, event names and distance come from the kind's static kCombo row.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "game/characters/BaseState.h"
#include "game/enemies/MobAnimationEvents.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

// Melee strikes in turn, starting with either at random, for as long as the
// hero stays close; each think tick faces the hero or ends the combo.
template <class TMob>
class MobComboAttackState : public BaseState<TMob>, public MobAnimationEvents {
public:
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        const MobComboRules& rules = TMob::kCombo;
        TMob& mob = *this->_playerController;
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.PlayAnimation(Random::Range(0, 2) != 0 ? rules.SecondClip : rules.FirstClip, 1.0f);
    }
    void Tick() override {
        TMob& mob = *this->_playerController;
        // Both sides are squared distances: to let the hero go beyond 3 units, the row holds 9. At
        // exactly the limit the combo goes on.
        if (mob.SqrDistanceToTarget() > TMob::kCombo.LeaveSqrDistance)
            mob.ToIdle();
        else
            mob.LookAtTargetInstant();
    }
    void Exit() override { _animationEvents.Reset(); }
    bool HandlesAnimationEvent(std::string_view name) const override {
        const MobComboRules& rules = TMob::kCombo;
        return IsOneOf(name, {rules.HitEvent, rules.FirstEndEvent, rules.SecondEndEvent});
    }

private:
    void OnAnimationEvent(const std::string& name) {
        const MobComboRules& rules = TMob::kCombo;
        TMob& mob = *this->_playerController;
        // The row's event names must not be null here, as comparing a std::string with a null
        // pointer is undefined.
        if (name == rules.HitEvent)
            mob.MeleeHit();
        else if (name == rules.FirstEndEvent)
            mob.PlayAnimation(rules.SecondClip);
        else if (name == rules.SecondEndEvent)
            mob.PlayAnimation(rules.FirstClip);
    }

    Subscription _animationEvents;
};

}  // namespace tavrill

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "game/characters/BaseState.h"
#include "game/combat/AttackHelper.h"
#include "game/enemies/MobAnimationEvents.h"
#include "game/enemies/MobDirectionShots.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

// Smashing a hero that is near, else one bolt to each side of the body.
struct MobSmashRules {
    const char* SmashClip = "AttackSmashState";
    const char* VolleyClip = "AttackProjectileState";
    const char* HitEvent = "SmashAttack";
    const char* EndEvent = "AttackEnd";  // smashes again while the hero stays near
};

// Faces the hero, then smashes it when near or else shoots bolts ahead, left,
// back and right on the volley clip's events (the kind's `kVolley` names
// them); smashes again for as long as the hero stays near.
template <class TMob>
class MobSmashVolleyAttackState : public BaseState<TMob>, public MobAnimationEvents {
public:
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        const MobSmashRules& rules = TMob::kSmash;
        TMob& mob = *this->_playerController;
        _attackHelper.emplace(&mob);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.SetAnimationSpeed(1.0f);
        mob.LookAtTargetInstant();
        if (mob.IsHeroNear()) {
            mob.PlayAnimation(rules.SmashClip);
            return;
        }
        const Transform& body = mob.GetTransform();
        _directions = {body.Forward(), -body.Right(), -body.Forward(), body.Right()};
        mob.PlayAnimation(rules.VolleyClip);
    }
    void Tick() override {}
    void Exit() override { _animationEvents.Reset(); }
    bool HandlesAnimationEvent(std::string_view name) const override {
        const MobSmashRules& rules = TMob::kSmash;
        for (const char* shot : TMob::kVolley.ShotEvents)
            if (IsOneOf(name, {shot})) return true;
        return IsOneOf(name, {rules.HitEvent, rules.EndEvent});
    }

    const std::vector<glm::vec3>& Directions() const { return _directions; }

private:
    void OnAnimationEvent(const std::string& name) {
        const MobSmashRules& rules = TMob::kSmash;
        TMob& mob = *this->_playerController;
        if (FireDirectionShot(*_attackHelper, _directions, TMob::kVolley, name)) return;
        if (name == rules.HitEvent) {
            mob.MeleeHit();
        } else if (name == rules.EndEvent) {
            if (mob.IsHeroNear())
                mob.PlayAnimation(rules.SmashClip);
            else
                mob.ToIdle();
        }
    }

    std::optional<AttackHelper> _attackHelper;
    std::vector<glm::vec3> _directions;
    Subscription _animationEvents;
};

}  // namespace tavrill

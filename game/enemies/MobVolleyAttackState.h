#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "game/characters/BaseState.h"
#include "game/combat/AttackHelper.h"
#include "game/enemies/MobAnimationEvents.h"
#include "game/enemies/MobDirectionShots.h"
#include "game/enemies/MobRules.h"

namespace tavrill {

// Stands and shoots straight bolts on the clip's events, one ahead or, on a
// lucky roll, a slow spin that adds the left, back and right bolts; the end
// of the clip goes back to idle. The directions are the body's axes when the
// attack starts.
template <class TMob>
class MobVolleyAttackState : public BaseState<TMob>, public MobAnimationEvents {
public:
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        const MobVolleyRules& rules = TMob::kVolley;
        TMob& mob = *this->_playerController;
        _attackHelper.emplace(&mob);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.SetAnimationSpeed(1.0f);
        const Transform& body = mob.GetTransform();
        _directions = {body.Forward()};
        if (Random::Range(0, rules.RollOutOf) >= rules.WideFrom) {
            _directions.insert(_directions.end(), {-body.Right(), -body.Forward(), body.Right()});
            mob.PlayAnimation(rules.WideClip, rules.WidePlaybackSpeed);
        } else {
            mob.PlayAnimation(rules.NarrowClip, 1.0f);
        }
    }
    void Tick() override {}
    void Exit() override { _animationEvents.Reset(); }
    bool HandlesAnimationEvent(std::string_view name) const override {
        const MobVolleyRules& rules = TMob::kVolley;
        for (const char* shot : rules.ShotEvents)
            if (IsOneOf(name, {shot})) return true;
        return IsOneOf(name, {rules.EndEvent});
    }

    const std::vector<glm::vec3>& Directions() const { return _directions; }

private:
    void OnAnimationEvent(const std::string& name) {
        const MobVolleyRules& rules = TMob::kVolley;
        if (FireDirectionShot(*_attackHelper, _directions, rules, name)) return;
        if (name == rules.EndEvent) this->_playerController->ToIdle();
    }

    std::optional<AttackHelper> _attackHelper;
    std::vector<glm::vec3> _directions;
    Subscription _animationEvents;
};

}  // namespace tavrill

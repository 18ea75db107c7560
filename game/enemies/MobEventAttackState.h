#pragma once
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/characters/BaseState.h"
#include "game/combat/AttackHelper.h"
#include "game/enemies/MobAnimationEvents.h"

namespace tavrill {

// The frame of an attack made of its own moves (the bosses, the stickman's
// shot, the dummy's spin): on entering it builds the attack builder, listens
// to the clip's events at playback speed 1 and lets the kind choose its move;
// the kind answers each event. A change of state ends the object: an answer
// returns at once after one.
template <class TMob>
class MobEventAttackState : public BaseState<TMob>, public MobAnimationEvents {
public:
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        TMob& mob = Mob();
        _attackHelper.emplace(&mob);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.SetAnimationSpeed(1.0f);
        Begin();
    }
    void Tick() override {}
    void Exit() override {
        _animationEvents.Reset();
        End();
    }

protected:
    virtual void Begin() = 0;
    virtual void OnAnimationEvent(const std::string& name) = 0;
    virtual void End() {}

    TMob& Mob() const { return *this->_playerController; }
    AttackHelper& Helper() { return *_attackHelper; }

private:
    std::optional<AttackHelper> _attackHelper;
    Subscription _animationEvents;
};

}  // namespace tavrill

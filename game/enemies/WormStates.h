/*
 * Runs the worm's cycle between lying underground and attacking, and names its dead state. Idle
 * counts ticks to hide the mob and start its rise; from there animation events lead the way,
 * through surfacing to ToAttack, then through the shot, the sways and the burrowing back to
 * ToIdle. A clip that lacks one of these events therefore stalls the cycle. Both states subscribe
 * in Enter and drop the subscription in Exit.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/combat/AttackHelper.h"
#include "game/enemies/AiWormPlayerController.h"
#include "game/enemies/MobAnimationEvents.h"
#include "game/enemies/MobBurrowing.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

// Lies under the ground out of reach, then comes up; once up it attacks.
class WormIdleState final : public BaseState<AiWormPlayerController>, public MobAnimationEvents {
public:
    // Tick raises the counter before comparing, so 1 means the first Tick after Enter and 4 the
    // fourth.
    static constexpr int kHideTick = 1;
    static constexpr int kUnburrowTick = 4;

    const char* Name() const override { return "WormIdleState"; }
    StateType SetStateType() override { return StateType::Idle; }
    // The same state object can be entered again on every cycle, so the tick count restarts here;
    // otherwise the equality tests in Tick would not match a second time.
    void Enter() override {
        AiWormPlayerController& mob = *_playerController;
        _tickCount = 0;
        mob.PlayAnimation("IdleState", 1.0f);
        MobBurrowing::SetUnderground(mob, true);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        MobBurrowing::SetBodyKinematic(mob, true);
    }
    void Tick() override {
        AiWormPlayerController& mob = *_playerController;
        ++_tickCount;
        if (_tickCount == kHideTick)
            MobBurrowing::HideFromHero(mob);
        else if (_tickCount == kUnburrowTick)
            mob.PlayAnimation("UnburrowState");
    }
    // Leave runs on every way out of the state, even when the mob is taken out of it before
    // UnburrowEnd arrives.
    void Exit() override {
        MobBurrowing::Leave(*_playerController);
        _animationEvents.Reset();
    }

    // Keep this list equal to the names that OnAnimationEvent compares.
    bool HandlesAnimationEvent(std::string_view name) const override {
        return IsOneOf(name, {"UnburrowEnd", "IdleEnd"});
    }

private:
    void OnAnimationEvent(const std::string& name) {
        if (name == "UnburrowEnd")
            MobBurrowing::Surface(*_playerController);
        else if (name == "IdleEnd")
            _playerController->ToAttack();
    }

    int _tickCount = 0;
    Subscription _animationEvents;
};

// Spits one lob at the hero, sways a while, and burrows again.
class WormAttackState final : public BaseState<AiWormPlayerController>, public MobAnimationEvents {
public:
    // With 2, the first IdleEnd only counts and the second starts the burrowing.
    static constexpr int kSwaysBeforeBurrowing = 2;
    static constexpr float kLobSpeed = 10.0f;

    const char* Name() const override { return "WormAttackState"; }
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        AiWormPlayerController& mob = *_playerController;
        _idleCount = 0;
        // Builds a fresh helper for this mob on each entry, replacing the one left from the last
        // attack.
        _attackHelper.emplace(&mob);
        mob.PlayAnimation("AttackState", 1.0f);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.SetSpeed(0.0f, 0.0f);
        mob.UpdateAIPathDestination();
    }
    void Tick() override {}
    void Exit() override {
        _animationEvents.Reset();
        _playerController->SetSpeed(0.0f, 0.0f);
    }

    bool HandlesAnimationEvent(std::string_view name) const override {
        return IsOneOf(name, {"AttackStart", "ProjectileEnd", "IdleEnd", "UndergroundStart", "BurrowStateEnd"});
    }

private:
    void OnAnimationEvent(const std::string& name) {
        AiWormPlayerController& mob = *_playerController;
        if (name == "AttackStart") {
            GameObject* body = mob.GetGameObject();
            // With no current target nothing is fired, but the clip plays on and the later events
            // still bring the worm back underground.
            if (GameObject* hero = mob.TargetInfo.Target.Get())
                _attackHelper->CalculateAndProjectileAttack(body, body, hero, kLobSpeed, 0);
        } else if (name == "ProjectileEnd") {
            mob.PlayAnimation("AttackIdleState");
        } else if (name == "IdleEnd") {
            // Tests for equality, so a third IdleEnd does not start BurrowState again.
            if (++_idleCount == kSwaysBeforeBurrowing) mob.PlayAnimation("BurrowState");
        } else if (name == "UndergroundStart") {
            MobBurrowing::HideFromHero(mob);
        } else if (name == "BurrowStateEnd") {
            mob.ToIdle();
        }
    }

    int _idleCount = 0;
    std::optional<AttackHelper> _attackHelper;
    Subscription _animationEvents;
};

class WormDeadState final : public MobDeadState<AiWormPlayerController> {
public:
    const char* Name() const override { return "WormDeadState"; }
};

}  // namespace tavrill

/*
 * Gives the burrowing enemy its idle, attack and dead states, which together make a loop of hiding
 * and charging. The idle counts think ticks to start its clips, and events inside those clips do
 * the rest: one puts the enemy underground through MobBurrowing, the other switches to the attack.
 * The attack sets speed and path once on entry and runs until its clip's end event sends the enemy
 * back to idle. Both subscribe on Enter and drop the subscription on Exit, so they hear clip
 * events only while current.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/enemies/AiBurrowPlayerController.h"
#include "game/enemies/MobAnimationEvents.h"
#include "game/enemies/MobBurrowing.h"
#include "game/enemies/MobStates.h"

namespace tavrill {

// Stands a moment, digs in out of reach, and after a while peeks out with its
// head; the peek turns into a charge.
class BurrowIdleState final : public BaseState<AiBurrowPlayerController>, public MobAnimationEvents {
public:
    static constexpr int kDigTick = 3;
    static constexpr int kPeekTick = 10;
    static constexpr float kPeekPlaybackSpeed = 1.2f;

    const char* Name() const override { return "BurrowIdleState"; }
    StateType SetStateType() override { return StateType::Idle; }
    void Enter() override {
        AiBurrowPlayerController& mob = *_playerController;
        _tickCount = 0;
        mob.PlayAnimation("IdleState", 1.0f);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
    }
    void Tick() override {
        AiBurrowPlayerController& mob = *_playerController;
        ++_tickCount;
        // The count is raised before the tests, so the third Tick after Enter starts the digging
        // clip and the tenth, seven ticks later, the peek. Each test matches a single value, so
        // later ticks do not restart either clip.
        if (_tickCount == kDigTick) {
            mob.PlayAnimation("IdleToUndergroundState");
        } else if (_tickCount == kPeekTick) {
            // Seen and targetable again; the body stays still until the idle ends.
            MobBurrowing::ShowToHero(mob);
            MobBurrowing::SetUnderground(mob, false);
            mob.PlayAnimation("HeadOnlyIdleState", kPeekPlaybackSpeed);
        }
    }
    void Exit() override {
        // Undoes the burrowing however the idle ends. An idle cut short at tick 5, for instance,
        // has not reached the peek that restores the layer and the bar.
        MobBurrowing::Leave(*_playerController);
        _animationEvents.Reset();
    }

    bool HandlesAnimationEvent(std::string_view name) const override {
        return IsOneOf(name, {"IdleToUndergroundStart", "Head Only Idle"});
    }

private:
    void OnAnimationEvent(const std::string& name) {
        if (name == "IdleToUndergroundStart")
            MobBurrowing::Burrow(*_playerController);
        else if (name == "Head Only Idle")
            _playerController->ToAttack();
    }

    int _tickCount = 0;
    Subscription _animationEvents;
};

// Bursts out and charges along its path; its touch is its only harm.
class BurrowAttackState final : public BaseState<AiBurrowPlayerController>, public MobAnimationEvents {
public:
    static constexpr MobSpeed kChargeSpeed{2.0f, 50.0f};

    const char* Name() const override { return "BurrowAttackState"; }
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        AiBurrowPlayerController& mob = *_playerController;
        mob.PlayAnimation("AttackState", 1.0f);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.SetSpeed(kChargeSpeed);
        mob.UpdateAIPathDestination();
    }
    void Tick() override {}
    void Exit() override {
        _animationEvents.Reset();
        // AttackEnd has already zeroed the speed on the usual way out; this covers a charge ended
        // by another change of state.
        _playerController->SetSpeed(0.0f, 0.0f);
    }

    bool HandlesAnimationEvent(std::string_view name) const override { return IsOneOf(name, {"AttackEnd"}); }

private:
    void OnAnimationEvent(const std::string& name) {
        if (name != "AttackEnd") return;
        _playerController->SetSpeed(0.0f, 0.0f);
        _playerController->ToIdle();
    }

    Subscription _animationEvents;
};

class BurrowDeadState final : public MobDeadState<AiBurrowPlayerController> {
public:
    const char* Name() const override { return "BurrowDeadState"; }
};

}  // namespace tavrill

/*
 * Runs an attack whose shots are fired by animation events. Enter picks a clip and subscribes to
 * the enemy's events, OnAnimationEvent matches each name against the kind's `kShot` cues, Run
 * carries out the matching cue, and Fire turns its shots into calls on the attack helper. Enter
 * has to run first, because Fire uses the helper made there. Idle follows on the end event, or
 * some seconds after a cue that asks for it.
 */
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavAgent.h"
#include "game/characters/BaseState.h"
#include "game/combat/AttackHelper.h"
#include "game/enemies/MobAnimationEvents.h"
#include "game/enemies/MobShotRules.h"

namespace tavrill {

// Stands (or creeps) and shoots on the clip's events, as the kind's cues say;
// the end event goes back to idle. Bolts are aimed along the body's axes at
// the moment of the event, lobs at the hero.
template <class TMob>
class MobShotAttackState : public BaseState<TMob>, public MobAnimationEvents {
public:
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override {
        const MobShotRules& rules = TMob::kShot;
        TMob& mob = *this->_playerController;
        // Built before the subscription, since an event can lead to Fire, which dereferences the
        // helper without checking.
        _attackHelper.emplace(&mob);
        _animationEvents = mob.AnimationEvent.Subscribe([this](const std::string& name) { OnAnimationEvent(name); });
        mob.SetAnimationSpeed(1.0f);
        if (rules.ChaseOnEnter) {
            mob.SetSpeed(rules.ChaseSpeed);
            mob.UpdateAIPathDestination();
        }
        if (rules.TurnOnEnter) mob.LookAtTargetInstant();
        // A kind without a rare clip makes no roll. A roll equal to `RareFrom` already counts as
        // rare: with 75, a roll of 75 plays the rare clip and 74 the usual one.
        const bool rare = rules.RareClip && Random::Range(0, rules.RollOutOf) >= rules.RareFrom;
        mob.PlayAnimation(rare ? rules.RareClip : rules.Clip);
    }
    void Tick() override {}
    void Exit() override {
        // The callback holds a bare pointer to this state, so it is dropped first, even when the
        // agent is then left alone.
        _animationEvents.Reset();
        if (!TMob::kShot.StopAgentOnExit) return;
        if (NavAgent* agent = this->_playerController->Agent()) {
            agent->CanMove = false;
            agent->MaxSpeed = 0.0f;
            agent->MaxAcceleration = 0.0f;
        }
    }

    bool HandlesAnimationEvent(std::string_view name) const override {
        const MobShotRules& rules = TMob::kShot;
        for (const MobShotCue& cue : rules.Cues)
            if (IsOneOf(name, {cue.Event})) return true;
        return IsOneOf(name, {rules.EndEvent});
    }

private:
    void OnAnimationEvent(const std::string& name) {
        const MobShotRules& rules = TMob::kShot;
        TMob& mob = *this->_playerController;
        // The first cue with the event's name wins, and a cue that shares the end event's name
        // keeps that event from ending the attack. The null test is needed because unused cues
        // have no name, and comparing a string with a null pointer is undefined.
        for (const MobShotCue& cue : rules.Cues)
            if (cue.Event && name == cue.Event) {
                Run(cue);
                return;
            }
        if (rules.EndEvent && name == rules.EndEvent) mob.ToIdle();
    }
    void Run(const MobShotCue& cue) {
        TMob& mob = *this->_playerController;
        // Turning comes before the shots because Fire reads the body's axes anew for each one.
        if (cue.TurnFirst) mob.LookAtTargetInstant();
        if (cue.Play) mob.PlayAnimation(cue.Play);
        for (const MobShot& shot : cue.Shots) Fire(shot);
        if (cue.IdleAfterSeconds > 0.0f) mob.StartRoutine(IdleLater(ObjectRef<TMob>(&mob), cue.IdleAfterSeconds));
    }
    void Fire(const MobShot& shot) {
        TMob& mob = *this->_playerController;
        AttackHelper& attack = *_attackHelper;
        GameObject* body = mob.GetGameObject();
        GameObject* hero = mob.TargetInfo.Target.Get();
        GameObject* launchPoint = shot.LaunchFromModel && mob.Character ? mob.Character.Get() : body;
        const glm::vec3 direction = Axis(shot.Direction), side = Axis(shot.Side);
        switch (shot.Kind) {
            case MobShotKind::None:
                break;
            case MobShotKind::Bolt:
                attack.CreateAttack(direction, false, shot.Bouncing, shot.Speed);
                break;
            case MobShotKind::Pair:
                attack.CreateAttackTwo(direction, side, false, shot.Bouncing, shot.Speed);
                break;
            case MobShotKind::Cross:
                attack.CreateTreeCrossArrow(direction, side, false, shot.Bouncing, shot.Speed);
                break;
            case MobShotKind::Lob:
                // A lob needs a hero to land on and is skipped without one, while straight shots
                // fly regardless.
                if (hero) attack.CalculateAndProjectileAttack(body, launchPoint, hero, shot.Speed, shot.AttackIndex);
                break;
            case MobShotKind::CrossLob:
                if (hero)
                    attack.CalculateCrossAndProjectileAttack(body, launchPoint, hero, shot.Speed, shot.AttackIndex);
                break;
        }
    }
    glm::vec3 Axis(MobAxis axis) const {
        const Transform& body = this->_playerController->GetTransform();
        switch (axis) {
            case MobAxis::Forward:
                return body.Forward();
            case MobAxis::Back:
                return -body.Forward();
            case MobAxis::Left:
                return -body.Right();
            case MobAxis::Right:
                return body.Right();
            case MobAxis::Up:
                return body.Up();
        }
        return body.Forward();
    }
    // Runs on the enemy, not on this state, which may be gone by then.
    static Routine IdleLater(ObjectRef<TMob> mob, float seconds) {
        co_await WaitForSeconds{seconds};
        // The enemy may be gone or killed after the wait, so it is looked up again; without the
        // dead check a corpse would be sent back to idle.
        if (TMob* alive = mob.Get(); alive && !alive->IsDead) alive->ToIdle();
    }

    std::optional<AttackHelper> _attackHelper;
    Subscription _animationEvents;
};

}  // namespace tavrill

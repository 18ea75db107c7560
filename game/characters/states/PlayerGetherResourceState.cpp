/*
 * Works a resource node while the hero stands still. Entering looks for a node, faces it and
 * starts the swing clip for its kind; every tick then looks for an enemy first and a node second,
 * so control passes to attacking, to idle, or stays here. The impact sounds come from the
 * animation's events and not from the ticks, through a subscription that is dropped when the state
 * is left.
 */
#include "game/characters/states/PlayerGetherResourceState.h"

#include "game/audio/AudioController.h"
#include "game/characters/AnimationEventListener.h"
#include "game/characters/PlayerController.h"
#include "game/characters/states/PlayerAttackState.h"
#include "game/characters/states/PlayerIdleState.h"
#include "game/economy/BaseResource.h"

namespace tavrill {

namespace {

// The swing's impact frame: the chop or the knock of the pickaxe (gold rings on its own).
Subscription ListenToImpact(PlayerController& hero) {
    if (!hero.AnimationEventListener) return {};
    return hero.AnimationEventListener->ResourceAnimationEventCalled.Subscribe([&hero](ResourceType type) {
        if (!hero.Audio()) return;
        if (type == ResourceType::Tree) hero.Audio()->PlayAudioWood();
        if (type == ResourceType::Stone) hero.Audio()->PlayAudioStone();
    });
}

}  // namespace

void PlayerGetherResourceState::Enter() {
    PlayerController& hero = *_playerController;
    hero.ResourceGethering = true;
    _impact = ListenToImpact(hero);
    hero.CheckResourceAround();
    BaseResource* node = hero.TargetResource();
    if (!node) {
        // The switch runs Exit on this state, which undoes the flag and subscription set above;
        // going on afterwards would dereference a null node.
        _stateMachine->ChangeState(std::make_unique<PlayerIdleState>());
        return;
    }
    hero.LookAtTargetInstant();
    hero.PlayResourceGetherAnimation(node->ResourceType);
}

void PlayerGetherResourceState::Tick() { CheckAround(); }

void PlayerGetherResourceState::Exit() {
    _impact.Reset();
    _playerController->ResourceGethering = false;
}

void PlayerGetherResourceState::CheckAround() {
    PlayerController& hero = *_playerController;
    if (!hero.IsSwimming && hero.ChecMobAround() && hero.TargetIsCharacter()) {
        _stateMachine->ChangeState(std::make_unique<PlayerAttackState>());
        return;
    }
    if (!hero.CheckResourceAround()) {
        _stateMachine->ChangeState(std::make_unique<PlayerIdleState>());
        return;
    }
    // The search may have settled on another node, so facing and tool are brought up to date
    // without restarting the clip.
    hero.LookAtTargetInstant();
    if (BaseResource* node = hero.TargetResource(); node && hero.AnimationEventListener)
        hero.AnimationEventListener->ShowResourceGetherItem(node->ResourceType);
}

Subscription PlayerGetherResourceState::ListenToSwingImpact(PlayerController& hero) { return ListenToImpact(hero); }

}  // namespace tavrill

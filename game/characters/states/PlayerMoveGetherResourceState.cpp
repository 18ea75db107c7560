/*
 * Combines walking with gathering: it borrows the step sounds of PlayerMoveState and the impact
 * sound of PlayerGetherResourceState, and holds the moving and gathering flags together while
 * active. With no node left in reach it falls back to plain walking. Unlike the standing version,
 * it neither looks for enemies nor turns the model.
 */
#include "game/characters/states/PlayerMoveGetherResourceState.h"

#include "game/audio/AudioController.h"
#include "game/characters/AnimationEventListener.h"
#include "game/characters/PlayerController.h"
#include "game/characters/states/PlayerGetherResourceState.h"
#include "game/characters/states/PlayerMoveState.h"
#include "game/economy/BaseResource.h"

namespace tavrill {

void PlayerMoveGetherResourceState::Enter() {
    PlayerController& hero = *_playerController;
    hero.ResourceGethering = true;
    hero.Moving = true;
    PlayerMoveState::ListenToSteps(hero, _swimStroke, _footstep);
    _impact = PlayerGetherResourceState::ListenToSwingImpact(hero);
    if (!hero.CheckResourceAround()) {
        // Exit clears Moving here before PlayerMoveState's Enter sets it again, so the hero goes
        // on counting as moving.
        _stateMachine->ChangeState(std::make_unique<PlayerMoveState>());
        return;
    }
    if (BaseResource* node = hero.TargetResource()) hero.PlayResourceGetherAnimation(node->ResourceType);
}

void PlayerMoveGetherResourceState::Tick() { CheckAround(); }

void PlayerMoveGetherResourceState::Exit() {
    _playerController->Moving = false;
    _playerController->ResourceGethering = false;
    _swimStroke.Reset();
    _footstep.Reset();
    _impact.Reset();
}

void PlayerMoveGetherResourceState::CheckAround() {
    PlayerController& hero = *_playerController;
    // In water the state stays as it is, without searching for nodes.
    if (hero.IsSwimming) return;
    if (!hero.CheckResourceAround()) {
        _stateMachine->ChangeState(std::make_unique<PlayerMoveState>());
        return;
    }
    if (BaseResource* node = hero.TargetResource(); node && hero.AnimationEventListener)
        hero.AnimationEventListener->ShowResourceGetherItem(node->ResourceType);
}

}  // namespace tavrill

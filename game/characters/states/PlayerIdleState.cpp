/*
 * Picks the swim or idle animation once on entry, then hands over to attacking on the first tick
 * that finds an enemy, which is not looked for while swimming.
 */
#include "game/characters/states/PlayerIdleState.h"

#include "game/characters/PlayerController.h"
#include "game/characters/states/PlayerAttackState.h"

namespace tavrill {

void PlayerIdleState::Enter() {
    if (_playerController->IsSwimming)
        _playerController->PlaySwimAnimation();
    else
        _playerController->PlayIdleAnimation();
}

void PlayerIdleState::Tick() { CheckAround(); }

void PlayerIdleState::Exit() {}

void PlayerIdleState::CheckAround() {
    if (!_playerController->IsSwimming && _playerController->ChecMobAround())
        _stateMachine->ChangeState(std::make_unique<PlayerAttackState>());
}

}  // namespace tavrill

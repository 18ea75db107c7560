#include "game/characters/states/PlayerAttackState.h"

#include "game/audio/AudioController.h"
#include "game/characters/AnimationEventListener.h"
#include "game/characters/PlayerController.h"
#include "game/characters/states/PlayerIdleState.h"

namespace tavrill {

void PlayerAttackState::Enter() {
    PlayerController& hero = *_playerController;
    hero.Moving = false;
    hero.LookAtTargetInstant();
    hero.PlayAttackAnimation();
    if (tavrill::AnimationEventListener* listener = hero.AnimationEventListener.Get())
        _bowRelease = listener->AttackAnimationEventCalled.Subscribe([this] { OnBowReleased(); });
    hero.Attacking = true;
}

void PlayerAttackState::Tick() {
    if (_playerController->TargetInfo.Target) _playerController->LookAtTargetInstant();
    CheckAround();
}

void PlayerAttackState::Exit() {
    _bowRelease.Reset();
    _playerController->Attacking = false;
}

void PlayerAttackState::CheckAround() {
    PlayerController& hero = *_playerController;
    if (hero.IsSwimming || !hero.ChecMobAround() || !hero.TargetIsCharacter())
        _stateMachine->ChangeState(std::make_unique<PlayerIdleState>());
}

// The arrows fly with the enemies; for now a release only sounds.
void PlayerAttackState::OnBowReleased() {
    if (tavrill::AudioController* audio = _playerController->Audio()) audio->PlayAudioArrowLaunch();
}

}  // namespace tavrill

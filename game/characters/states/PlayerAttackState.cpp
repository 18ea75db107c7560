/*
 * Keeps the hero shooting at its target and lets the animation set the pace: entering turns the
 * model, starts the attack clip and listens for its bow-release event, and each release fires one
 * pattern of arrows through the attack helper. Ticks only re-aim and decide whether to go on,
 * handing over to idle once the fight is off. Leaving drops the subscription, so a late release
 * event fires nothing.
 */
#include "game/characters/states/PlayerAttackState.h"

#include "game/audio/AudioController.h"
#include "game/characters/AnimationEventListener.h"
#include "game/characters/PlayerController.h"
#include "game/characters/states/PlayerIdleState.h"

namespace tavrill {

void PlayerAttackState::Enter() {
    PlayerController& hero = *_playerController;
    hero.Moving = false;
    // Must exist before the subscription below, because OnBowReleased uses it without a null
    // check.
    _attackHelper = std::make_unique<AttackHelper>(&hero);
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

// May replace this state; the object lives on until the machine's outermost call returns, so Tick
// can finish.
void PlayerAttackState::CheckAround() {
    PlayerController& hero = *_playerController;
    if (hero.IsSwimming || !hero.ChecMobAround() || !hero.TargetIsCharacter())
        _stateMachine->ChangeState(std::make_unique<PlayerIdleState>());
}

void PlayerAttackState::OnBowReleased() {
    if (tavrill::AudioController* audio = _playerController->Audio()) audio->PlayAudioArrowLaunch();
    // Options are rebuilt at every release, so a power-up gained mid-attack shapes the next shot.
    _attackHelper->HandleAttack(OptionsFor(_playerController->PlayerInfo));
}

// For example, a list of Ricochet, TwoFrontArrow, Ricochet sets just those two flags, with speed
// 50.
AttackHelper::AttackOptions PlayerAttackState::OptionsFor(const PlayerInfo& info) {
    AttackHelper::AttackOptions options;
    for (PowerUpType powerup : info.ProjectileList) {
        switch (powerup) {
            case PowerUpType::Ricochet:
                options.IsRicochet = true;
                break;
            case PowerUpType::BouncingArrow:
                options.IsBouncing = true;
                break;
            case PowerUpType::CrossTreeArrow:
                options.IsTreeCrossArrow = true;
                break;
            case PowerUpType::SidesAndFrontArrow:
                options.IsSideArrow = true;
                break;
            case PowerUpType::TwoFrontArrow:
                options.IsTwoFrontArrow = true;
                break;
            case PowerUpType::TwiceFrontAttack:
                options.IsTwiceFrontAttack = true;
                break;
            case PowerUpType::BackArrow:
                options.IsBackArrow = true;
                break;
            default:
                break;
        }
    }
    options.AttackSpeed = kArrowSpeed;
    return options;
}

}  // namespace tavrill

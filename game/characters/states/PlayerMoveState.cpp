/*
 * Marks the hero as moving, plays the run or swim clip chosen once on entry, and sounds its steps
 * from animation events until the state ends.
 */
#include "game/characters/states/PlayerMoveState.h"

#include "game/audio/AudioController.h"
#include "game/characters/AnimationEventListener.h"
#include "game/characters/PlayerController.h"

namespace tavrill {

// Without a listener both subscriptions stay as they were. The handlers hold the hero by
// reference, so the caller must drop the subscriptions before the hero goes.
void PlayerMoveState::ListenToSteps(PlayerController& hero, Subscription& swimStroke, Subscription& footstep) {
    tavrill::AnimationEventListener* listener = hero.AnimationEventListener.Get();
    if (!listener) return;
    swimStroke = listener->SwimAnimationEventCalled.Subscribe([&hero] {
        if (hero.Audio()) hero.Audio()->PlayAudioSwim();
    });
    footstep = listener->RunAnimationEventCalled.Subscribe([&hero](int walkNo) {
        if (!hero.Audio()) return;
        if (walkNo != 0)
            hero.Audio()->PlayAudioWalk2();
        else
            hero.Audio()->PlayAudioWalk1();
    });
}

void PlayerMoveState::Enter() {
    PlayerController& hero = *_playerController;
    hero.Moving = true;
    ListenToSteps(hero, _swimStroke, _footstep);
    if (hero.IsSwimming)
        hero.PlaySwimAnimation();
    else
        hero.PlayRunAnimation();
}

// Called for its effect on the target; the result is ignored.
void PlayerMoveState::Tick() { _playerController->ChecMobAround(); }

void PlayerMoveState::Exit() {
    _playerController->Moving = false;
    _swimStroke.Reset();
    _footstep.Reset();
}

}  // namespace tavrill

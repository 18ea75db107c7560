#pragma once
#include "game/characters/BaseState.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class PlayerController;

// Walking or swimming: marks the nearest enemy but does not shoot.
class PlayerMoveState : public BaseState<PlayerController> {
public:
    StateType SetStateType() override { return StateType::Move; }
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const char* Name() const override { return "PlayerMoveState"; }

    // Footsteps and swim strokes of the run and swim clips play their sounds
    // while the returned subscriptions live.
    static void ListenToSteps(PlayerController& hero, Subscription& swimStroke, Subscription& footstep);

private:
    Subscription _swimStroke;
    Subscription _footstep;
};

}  // namespace tavrill

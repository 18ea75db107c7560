#pragma once
#include "game/characters/BaseState.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class PlayerController;

// Swinging at nodes while walking past them; the legs keep running, the model keeps its heading.
class PlayerMoveGetherResourceState : public BaseState<PlayerController> {
public:
    StateType SetStateType() override { return StateType::MoveResourceGether; }
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const char* Name() const override { return "PlayerMoveGetherResourceState"; }

private:
    void CheckAround();
    Subscription _swimStroke;
    Subscription _footstep;
    Subscription _impact;
};

}  // namespace tavrill

#pragma once
#include "game/characters/BaseState.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class PlayerController;

// Fallen: the dead animation plays a moment after the killing hit.
class PlayerDeadState : public BaseState<PlayerController> {
public:
    StateType SetStateType() override { return StateType::Dead; }
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const char* Name() const override { return "PlayerDeadState"; }
};

}  // namespace tavrill

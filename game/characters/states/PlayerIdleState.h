#pragma once
#include "game/characters/BaseState.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class PlayerController;

// Standing still: swims or idles, and attacks the first enemy in range.
class PlayerIdleState : public BaseState<PlayerController> {
public:
    StateType SetStateType() override { return StateType::Idle; }
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const char* Name() const override { return "PlayerIdleState"; }

private:
    void CheckAround();
};

}  // namespace tavrill

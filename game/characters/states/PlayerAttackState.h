#pragma once
#include "game/characters/BaseState.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class PlayerController;

// Shooting the target. The arrows come with the enemies; until then the state hands back to idle.
class PlayerAttackState : public BaseState<PlayerController> {
public:
    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const char* Name() const override { return "PlayerAttackState"; }

private:
    void CheckAround();
    void OnBowReleased();
    Subscription _bowRelease;
};

}  // namespace tavrill

#pragma once
#include "game/characters/BaseState.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class PlayerController;

// Standing at a node, swinging the tool for its kind; an enemy in range takes precedence.
class PlayerGetherResourceState : public BaseState<PlayerController> {
public:
    StateType SetStateType() override { return StateType::ResourceGether; }
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const char* Name() const override { return "PlayerGetherResourceState"; }

    // The chop or knock on the swing's impact frame; both gathering states play it.
    static Subscription ListenToSwingImpact(PlayerController& hero);

private:
    void CheckAround();
    Subscription _impact;
};

}  // namespace tavrill

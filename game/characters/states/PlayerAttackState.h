#pragma once
#include <memory>

#include "game/characters/BaseState.h"
#include "game/characters/CharacterEvent.h"
#include "game/combat/AttackHelper.h"

namespace tavrill {

class PlayerController;
struct PlayerInfo;

// Shooting the target: the model turns to it, and each release of the bow
// fires the arrows of the hero's power-ups along the model's facing.
class PlayerAttackState : public BaseState<PlayerController> {
public:
    static constexpr float kArrowSpeed = 50.0f;

    StateType SetStateType() override { return StateType::Attack; }
    void Enter() override;
    void Tick() override;
    void Exit() override;
    const char* Name() const override { return "PlayerAttackState"; }

    // The arrow options of the power-ups taken; a power-up taken twice counts once.
    static AttackHelper::AttackOptions OptionsFor(const PlayerInfo& info);

private:
    void CheckAround();
    void OnBowReleased();
    std::unique_ptr<AttackHelper> _attackHelper;
    Subscription _bowRelease;
};

}  // namespace tavrill

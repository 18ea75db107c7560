#pragma once
#include <string>
#include <vector>
#include "engine/core/ObjectRef.h"

#include <glm/vec3.hpp>

#include "game/flow/GameEnums.h"

namespace tavrill {

class BasePlayerController;
class GameObject;
class UserController;

// A character's side, combat stats, the hero's stock and gathering levels,
// its experience and its power-ups. Template values first, then set by code.
struct PlayerInfo {
    tavrill::CharacterType CharacterType = tavrill::CharacterType::Enemy;
    tavrill::MobType MobType = tavrill::MobType::Normal;
    float HitDamage = 10.0f;
    float Defence = 0.0f;      // kept for display; no damage rule reads it
    float AttackSpeed = 1.0f;  // attack animation speed, and the turn rate factor
    float MaxHealth = 100.0f;
    float Health = 100.0f;  // may fall below 0 on the killing hit
    int AxeLevel = 1;
    int PickaxeLevel = 1;
    int Wood = 0;
    int Gold = 0;
    int Stone = 0;
    int CritPercentage = 0;
    int HeadShotPercentage = 0;
    int Level = 0;
    int LevelPoint = 0;
    int MaxLevelPoint = 5;
    std::vector<std::string> KeyList;
    std::vector<PowerUpType> ProjectileList;     // arrow patterns taken since the last clear, with repetitions
    std::vector<PowerUpType> PowerUpList;        // every power-up taken since the last clear, in order
    std::vector<ObjectRef<GameObject>> Attacks;  // attack templates; 0 is the direct attack
    glm::vec3 SpawnPoint{0.0f};
    std::vector<PowerUpType> AllPowerUpList;
    ObjectRef<BasePlayerController> Player;

    void AddPowerUp(PowerUpType powerup);
    void ClearPowerUps();
    // Stats back to what the skill levels give, percentages to 0, no power-ups.
    void ResetPowerups();
    void SetPowerUpList(const std::vector<PowerUpType>& powerups) { AllPowerUpList = powerups; }

private:
    tavrill::UserController* UserController() const;
    void RaiseHealed();
};

}  // namespace tavrill

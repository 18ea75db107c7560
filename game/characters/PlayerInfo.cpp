/*
 * Applies power-ups to a character's combat stats and brings those stats back to their skill-level
 * values. AddPowerUp records the pick, changes the matching stat and hands the whole list to the
 * user controller; ResetPowerups reads the user's levels and then empties both lists. Listeners
 * learn of health changes through the player's PlayerHealed event. The user controller and the
 * player are both looked up on use and may be null, in which case that step is skipped.
 */
#include "game/characters/PlayerInfo.h"

#include <algorithm>

#include "game/characters/BasePlayerController.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"

namespace tavrill {

namespace {

bool IsArrowPattern(PowerUpType powerup) {
    switch (powerup) {
        case PowerUpType::Ricochet:
        case PowerUpType::BouncingArrow:
        case PowerUpType::CrossTreeArrow:
        case PowerUpType::SidesAndFrontArrow:
        case PowerUpType::TwoFrontArrow:
        case PowerUpType::TwiceFrontAttack:
        case PowerUpType::BackArrow:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Nothing filters duplicates, so repeated picks stack: two AttackSpeedLow picks add 0.1 in total.
void PlayerInfo::AddPowerUp(PowerUpType powerup) {
    PowerUpList.push_back(powerup);
    if (IsArrowPattern(powerup)) ProjectileList.push_back(powerup);
    switch (powerup) {
        case PowerUpType::HPBoost:
            // Both values rise together, so the missing health stays the same: 40 of 100 becomes
            // 90 of 150.
            MaxHealth += 50.0f;
            Health += 50.0f;
            RaiseHealed();
            break;
        case PowerUpType::AttackSpeedLow:
            AttackSpeed += 0.05f;
            break;
        case PowerUpType::AttackSpeedHight:
            AttackSpeed += 0.1f;
            break;
        case PowerUpType::CritChanceLow:
            CritPercentage += 2;
            break;
        case PowerUpType::CritChanceHigh:
            CritPercentage += 5;
            break;
        case PowerUpType::AttackPointLow:
            HitDamage += 5.0f;
            break;
        case PowerUpType::AttackPointHight:
            HitDamage += 10.0f;
            break;
        case PowerUpType::HeadShot:
            HeadShotPercentage += 5;
            break;
        case PowerUpType::Heal:
            // Healing stops at the maximum: 80 of 100 gives 100, not 130.
            Health = std::min(Health + 50.0f, MaxHealth);
            RaiseHealed();
            break;
        // Other power-ups, arrow patterns among them, change no stat here and only enter the
        // lists.
        default:
            break;
    }
    if (tavrill::UserController* user = UserController()) user->SetPowerUps(PowerUpList);
}

void PlayerInfo::ClearPowerUps() {
    ProjectileList.clear();
    PowerUpList.clear();
}

void PlayerInfo::ResetPowerups() {
    // Without a user controller, damage, speed and health keep their current values, while the
    // percentages and lists are still cleared.
    if (tavrill::UserController* user = UserController()) {
        const User& record = user->CurrentUser();
        HitDamage = EconomyUtil::GetAttackLevel(record.PowerLevel);
        AttackSpeed = EconomyUtil::GetAgilityLevel(record.AgilityLevel);
        MaxHealth = EconomyUtil::GetHealthLevel(record.StrengthLevel);
        Health = MaxHealth;
    }
    CritPercentage = 0;
    HeadShotPercentage = 0;
    RaiseHealed();
    ClearPowerUps();
}

tavrill::UserController* PlayerInfo::UserController() const {
    ControllerManager* registry = ControllerManager::Instance.Get();
    return registry ? registry->UserController.Get() : nullptr;
}

void PlayerInfo::RaiseHealed() {
    if (BasePlayerController* player = Player.Get()) player->PlayerHealed.Raise(player);
}

}  // namespace tavrill

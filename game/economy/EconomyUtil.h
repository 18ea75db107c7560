#pragma once
#include <string>

#include "game/economy/Cost.h"

namespace tavrill {

// The game's numbers: skill prices, gathering yields, the hero's stats per
// skill level, enemy base stats, gold-wave power, affordability and the short
// display form of amounts. Powers are taken in single precision and truncated.
class EconomyUtil {
public:
    static int GetUpgradeCost(int level);
    static int GetGoldUpgradeCost(int level);
    static int GetResourceGatherAmount(int level);
    static float GetHealthLevel(int level);
    static float GetAttackLevel(int level);
    static float GetAgilityLevel(int level);
    static float GetMobHealth(int episodeNo, int dungeonNo);
    static float GetMobAttack(int episodeNo, int dungeonNo);
    static float GetMobDefence(int episodeNo, int dungeonNo);
    static float GetDungeonGoldWavePower(int episodeNo, int dungeonNo, int waveNo, int sessionWaveCount);
    // Wood, gold and stone each cover the price; keys are not compared.
    static bool HasResources(const Cost& playerResource, const Cost& cost);
    // What is left after paying: wood, gold and stone of the player minus the item's, no keys.
    static Cost CalculateBuyCost(const Cost& playerResource, const Cost& itemCost);
    // Below 10000 in full, then whole thousands "K", millions "M", billions "B".
    static std::string GetCurrencyString(int currency);
};

}  // namespace tavrill

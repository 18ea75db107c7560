/*
 * Computes prices, yields and stats purely from the arguments, with no stored state. Levels,
 * episodes, dungeons and waves count from 1, so "x - 1" makes the first one yield the base value.
 * Prices grow by powers or in a straight line, and casts to int cut the fraction off.
 */
#include "game/economy/EconomyUtil.h"

#include <cmath>

namespace tavrill {

namespace {

// The float power the formulas are tuned on: 1.4^2 lands just under 1.96.
float PowF(float base, int exponent) { return std::pow(base, static_cast<float>(exponent)); }

}  // namespace

// Gives 100, 140 and 195 for levels 1 to 3; the last is 195 and not 196 because the float product
// falls just short.
int EconomyUtil::GetUpgradeCost(int level) { return static_cast<int>(100.0f * PowF(1.4f, level - 1)); }

int EconomyUtil::GetGoldUpgradeCost(int level) { return 40 * level + 60; }

// Gives 10, 12 and 14 for levels 1 to 3, the 14.4 being cut.
int EconomyUtil::GetResourceGatherAmount(int level) { return static_cast<int>(10.0f * PowF(1.2f, level - 1)); }

float EconomyUtil::GetHealthLevel(int level) { return 100.0f + 80.0f * static_cast<float>(level - 1); }

float EconomyUtil::GetAttackLevel(int level) { return (20.0f * static_cast<float>(level) + 10.0f) * 0.5f; }

float EconomyUtil::GetAgilityLevel(int level) { return 1.5f + 0.05f * static_cast<float>(level - 1); }

float EconomyUtil::GetMobHealth(int /*episodeNo*/, int dungeonNo) {
    return 30.0f + 5.0f * static_cast<float>(dungeonNo - 1);
}

float EconomyUtil::GetMobAttack(int /*episodeNo*/, int dungeonNo) {
    return (25.0f + 5.0f * static_cast<float>(dungeonNo - 1)) * 0.5f;
}

float EconomyUtil::GetMobDefence(int episodeNo, int /*dungeonNo*/) { return 10.0f * PowF(1.2f, episodeNo - 1); }

// Episode 2, dungeon 3, wave 4, session wave count 2: 0.6 + 2 + 0.05 + 0.2 = 2.85.
float EconomyUtil::GetDungeonGoldWavePower(int episodeNo, int dungeonNo, int waveNo, int sessionWaveCount) {
    float power = static_cast<float>(waveNo - 1) * 0.2f + static_cast<float>(episodeNo);
    power += static_cast<float>(dungeonNo - 1) * 0.025f;
    power += static_cast<float>(sessionWaveCount - 1) * 0.2f;
    return power;
}

bool EconomyUtil::HasResources(const Cost& playerResource, const Cost& cost) {
    return playerResource.Wood >= cost.Wood && playerResource.Gold >= cost.Gold && playerResource.Stone >= cost.Stone;
}

// Goes negative when the stock is short, so call HasResources first. Key stays 0 in the result and
// must not be written back as the player's keys.
Cost EconomyUtil::CalculateBuyCost(const Cost& playerResource, const Cost& itemCost) {
    Cost left;
    left.Wood = playerResource.Wood - itemCost.Wood;
    left.Gold = playerResource.Gold - itemCost.Gold;
    left.Stone = playerResource.Stone - itemCost.Stone;
    return left;
}

// Integer division drops the rest: 12999 reads "12K" and 1999999 reads "1M". Negative amounts
// print in full.
std::string EconomyUtil::GetCurrencyString(int currency) {
    if (currency < 10000) return std::to_string(currency);
    if (currency < 1000000) return std::to_string(currency / 1000) + "K";
    if (currency < 1000000000) return std::to_string(currency / 1000000) + "M";
    return std::to_string(currency / 1000000000) + "B";
}

}  // namespace tavrill

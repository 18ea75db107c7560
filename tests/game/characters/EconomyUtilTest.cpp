/*
 * Pins the economy formulas to fixed numbers, so a change to a curve or a rounding rule shows up
 * as a failed expectation. The tables cover prices, yields and fighter stats by level; the
 * remaining tests cover paying a cost and shortening large amounts for display.
 */
#include <gtest/gtest.h>

#include "game/economy/EconomyUtil.h"

namespace tavrill {
namespace {

TEST(EconomyUtil, PricesYieldsAndStatsFollowTheCurves) {
    const int upgrade[] = {100, 140, 195, 274, 384, 537, 752, 1054};
    // Rises by 40 a level: 100 + 40 * (level - 1), so level 8 costs 380. Levels start at 1, hence
    // the level - 1 index.
    const int goldUpgrade[] = {100, 140, 180, 220, 260, 300, 340, 380};
    for (int level = 1; level <= 8; ++level) {
        EXPECT_EQ(EconomyUtil::GetUpgradeCost(level), upgrade[level - 1]) << "level " << level;
        EXPECT_EQ(EconomyUtil::GetGoldUpgradeCost(level), goldUpgrade[level - 1]) << "level " << level;
    }
    const int gather[] = {10, 12, 14, 17, 20, 24, 29, 35, 42, 51};
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(EconomyUtil::GetResourceGatherAmount(level), gather[level - 1]) << "level " << level;
    EXPECT_FLOAT_EQ(EconomyUtil::GetHealthLevel(1), 100.0f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetAttackLevel(1), 15.0f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetAgilityLevel(1), 1.5f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetHealthLevel(5), 420.0f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetAttackLevel(5), 55.0f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetAgilityLevel(5), 1.7f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetMobHealth(1, 1), 30.0f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetMobAttack(1, 1), 12.5f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetMobHealth(1, 3), 40.0f);
    EXPECT_FLOAT_EQ(EconomyUtil::GetMobAttack(1, 3), 17.5f);
    EXPECT_NEAR(EconomyUtil::GetMobDefence(3, 1), 14.4f, 1e-4f);
    EXPECT_NEAR(EconomyUtil::GetDungeonGoldWavePower(2, 3, 4, 2), 2.85f, 1e-5f);
}

// The amount held comes first and the price second. Holding exactly the price is enough, and a
// shortfall in the fourth field is ignored. The change is taken field by field, 150 - 100 = 50 and
// 30 - 10 = 20, while the fourth comes back as 0 despite 4 held against 1.
TEST(EconomyUtil, AffordabilityIgnoresKeysAndTheChangeIsWhatRemains) {
    EXPECT_TRUE(EconomyUtil::HasResources(Cost{100, 0, 0, 0}, Cost{100, 0, 0, 5}));
    EXPECT_FALSE(EconomyUtil::HasResources(Cost{100, 0, 9, 0}, Cost{100, 0, 10, 0}));
    EXPECT_EQ(EconomyUtil::CalculateBuyCost(Cost{150, 30, 20, 4}, Cost{100, 10, 20, 1}), (Cost{50, 20, 0, 0}));
}

// Shortening starts at 10000 and cuts off rather than rounds: 999999 gives 999K and 1500000 gives
// 1M. Negative amounts stay in full.
TEST(EconomyUtil, LargeAmountsAreShortened) {
    const std::pair<int, const char*> cases[] = {{9999, "9999"},     {10000, "10K"},    {12345, "12K"},
                                                 {999999, "999K"},   {1000000, "1M"},   {1500000, "1M"},
                                                 {2147483647, "2B"}, {-20000, "-20000"}};
    for (auto [amount, text] : cases) EXPECT_EQ(EconomyUtil::GetCurrencyString(amount), text) << amount;
}

}  // namespace
}  // namespace tavrill

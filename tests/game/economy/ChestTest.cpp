/*
 * Draws many chest gifts at chosen player levels and checks the gold range and the extras that
 * come with it. Gold is read and then removed from each gift, so the rest can be compared as a
 * whole with the permitted combinations. The random generator gets a fixed seed in each test,
 * which makes the draws repeatable.
 */
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/economy/ChestController.h"

namespace tavrill {
namespace {

using Gift = ChestController::GiftType;
using Gifts = std::map<Gift, int>;

// Every chest holds 50 to 99 gold and, by the player's level, one of the listed extras.
TEST(ChestTest, EveryChestHoldsGoldAndTheExtrasOfItsLevel) {
    // Each allowed entry is a complete set of extras without gold, so a surplus or absent kind
    // fails as surely as a wrong count.
    struct Case {
        int level;
        std::vector<Gifts> allowed;
    };
    const Gifts f1{{Gift::Freeze, 1}};
    const std::vector<Case> cases = {
        {5, {{{Gift::Freeze, 3}}}},
        {7, {f1}},
        {1, {f1}},
        {10, {{{Gift::SupportArmy, 3}}}},
        {12, {{{Gift::Freeze, 1}, {Gift::SupportArmy, 1}}, {{Gift::Freeze, 2}}, {{Gift::SupportArmy, 2}}}},
        {15, {{{Gift::Lightning, 3}}}},
        {18,
         {{{Gift::Lightning, 2}},
          {{Gift::Lightning, 1}, {Gift::Freeze, 1}},
          {{Gift::Freeze, 1}, {Gift::SupportArmy, 1}},
          {{Gift::SupportArmy, 2}}}},
        {20, {{{Gift::Mana, 3}}}},
    };
    Random::InitState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::set<Gifts> seen;
        for (int i = 0; i < 200; ++i) {
            Gifts gifts = ChestController::DrawChestGift(c.level).Gifts;
            // The index operator adds a 0 when gold is absent, which then fails the lower bound of
            // 50.
            const int gold = gifts[Gift::Gold];
            EXPECT_GE(gold, 50);
            EXPECT_LE(gold, 99);
            gifts.erase(Gift::Gold);
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), gifts), c.allowed.end());
            seen.insert(gifts);
        }
        // Each draw was already checked against the allowed list, so equal sizes mean that every
        // listed combination turned up within the 200 draws.
        EXPECT_EQ(seen.size(), c.allowed.size()) << "every choice comes up";
    }
}

TEST(ChestTest, AboveLevelTwentyTwoDifferentKindsGiveOneEachAndTheSameKindGivesTwo) {
    Random::InitState(11);
    int pairs = 0, doubles = 0;
    for (int i = 0; i < 400; ++i) {
        Gifts gifts = ChestController::DrawChestGift(25).Gifts;
        gifts.erase(Gift::Gold);
        int total = 0;
        for (auto [type, count] : gifts) {
            EXPECT_NE(type, Gift::Gold);
            total += count;
        }
        // With the total fixed at 2, two kinds can only mean one of each, and a single kind must
        // have a count of 2.
        EXPECT_EQ(total, 2);
        (gifts.size() == 2 ? pairs : doubles) += 1;
        if (gifts.size() == 1) {
            EXPECT_EQ(gifts.begin()->second, 2);
        }
    }
    // Both outcomes have to occur in the 400 draws, so neither branch goes untested.
    EXPECT_GT(pairs, 0);
    EXPECT_GT(doubles, 0);
}

}  // namespace
}  // namespace tavrill

/*
 * Tests the buildings that turn wood into gold and those that sell skill levels. Time away is
 * tested by opening a planet, saving a pending conversion, closing it and opening a second one on
 * the same data folder under a changed clock. The same arithmetic is also checked directly through
 * ResumeAfter, without a world. Other tests step a live conversion or press the buy button, then
 * compare the hero's stock with the saved user record.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game/characters/PlayerController.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/BuildingSkill.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

// A fixed time in seconds. It stays below 2147483647, so the cast to int in CloseAndReturn loses
// nothing.
constexpr std::int64_t kClosedAt = 1'800'000'000;

BuildingConversion& WoodToGold(Episode& planet) {
    for (const ObjectRef<BaseBuilding>& b : planet.Buildings)
        if (b->Offer == OfferType::WoodToGold) return *static_cast<BuildingConversion*>(b.Get());
    // ADD_FAILURE marks the test as failed but does not leave the function, which must still
    // return a reference.
    ADD_FAILURE() << "no wood conversion on the planet";
    return *static_cast<BuildingConversion*>(planet.Buildings.front().Get());
}

BuildingSkill& SkillBuilding(Episode& planet, OfferType offer) {
    for (const ObjectRef<BaseBuilding>& b : planet.Buildings)
        if (b->Offer == offer) return *static_cast<BuildingSkill*>(b.Get());
    ADD_FAILURE() << "no skill building for the offer";
    return *static_cast<BuildingSkill*>(planet.Buildings.front().Get());
}

// Takes the clock override away when the scope ends, even if a test leaves early, so later tests
// do not run at a made-up time.
struct ClockGuard {
    ~ClockGuard() { Util::OverrideNow(std::nullopt); }
};

// Feeds a conversion, closes the game, moves the clock and opens the game again.
struct Reopened {
    int goldCredited = 0;
    int inputLeft = 0;
    bool converting = false;
};
Reopened CloseAndReturn(int pendingWood, std::int64_t secondsLater) {
    // Declared first and so destroyed last: the second world is already closed when the override
    // goes.
    ClockGuard clock;
    TempDataDir dir;
    int goldBefore = 0;
    {
        // The clock is set before the world is built, and the world is closed at the end of this
        // block, before the clock moves. The second world then finds on disk what the first one
        // left there.
        Util::OverrideNow(kClosedAt);
        PlanetGame world(dir);
        // Raising the event stores the pending wood with its time directly, so neither a hero nor
        // a button press is needed.
        BuildingConversion::SaveConversion.Raise(WoodToGold(world.Planet()).BuildingId, static_cast<int>(kClosedAt),
                                                 pendingWood);
        goldBefore = world.game.User().GetGold();
    }
    Util::OverrideNow(kClosedAt + secondsLater);
    PlanetGame world(dir);
    BuildingConversion& building = WoodToGold(world.Planet());
    return {world.game.User().GetGold() - goldBefore, building.InputAmount, building.IsConversionActive()};
}

TEST(BuildingConversionTest, TimeAwayIsCreditedOnReturn) {
    struct Case {
        int pending;
        std::int64_t away;
        Reopened expected;
    };
    // At rate 1 each 2 s turns 10 wood into 1 gold. After 30 s that is 15 steps: 150 wood used, 15
    // gold, 50 left. An hour is capped by the wood, 20 steps for 200. One second is less than a
    // step, so nothing changes.
    for (const Case& c :
         {Case{200, 30, {15, 50, true}}, Case{200, 3600, {20, 0, false}}, Case{200, 1, {0, 200, true}}}) {
        Reopened r = CloseAndReturn(c.pending, c.away);
        EXPECT_EQ(r.goldCredited, c.expected.goldCredited) << c.away;
        EXPECT_EQ(r.inputLeft, c.expected.inputLeft) << c.away;
        EXPECT_EQ(r.converting, c.expected.converting) << c.away;
    }
}

TEST(BuildingConversionTest, AClockSetBackCreditsNothingAndConvertsNothing) {
    // The clock reads an hour earlier than at closing, so the time away is negative and counts as
    // no steps.
    Reopened r = CloseAndReturn(200, -3600);
    EXPECT_EQ(r.goldCredited, 0);
    EXPECT_EQ(r.inputLeft, 200);
    EXPECT_TRUE(r.converting) << "the pending input goes on converting from now";

    BuildingConversion::Resume back = BuildingConversion::ResumeAfter(200, -1, 3);
    EXPECT_EQ(back.Gold, 0);
    EXPECT_EQ(back.InputLeft, 200);
}

TEST(BuildingConversionTest, ResumingIsBoundByTheStoredInputAndTheRate) {
    struct Row {
        int amount;
        long long away;
        int rate, gold, left;
    };
    // The rate multiplies both sides of a step: 6 s at rate 3 is 3 steps of 30 wood for 3 gold
    // each, giving 9 gold and leaving 10 of 100. In the 105 row, 2 steps use 20 and leave 85. Zero
    // or negative input gives no gold and leaves 0.
    for (Row r : {Row{200, 30, 1, 15, 50}, Row{200, 3600, 1, 20, 0}, Row{100, 6, 3, 9, 10}, Row{105, 4, 1, 2, 85},
                  Row{0, 100, 1, 0, 0}, Row{-20, 100, 1, 0, 0}}) {
        BuildingConversion::Resume got = BuildingConversion::ResumeAfter(r.amount, r.away, r.rate);
        EXPECT_EQ(got.Gold, r.gold) << r.amount << " after " << r.away;
        EXPECT_EQ(got.InputLeft, r.left) << r.amount << " after " << r.away;
    }
}

TEST(BuildingConversionTest, OffersTakeATenthOrAllOfTheStockInTens) {
    TempDataDir dir;
    PlanetGame world(dir);
    BuildingConversion& building = WoodToGold(world.Planet());
    PlayerController* hero = building.Hero();
    if (!hero) GTEST_SKIP() << "the play scene spawned no hero";
    struct Row {
        int wood, input1, gold1, input2, gold2;
    };
    // The first offer is a tenth of the stock cut down to tens, but at least 10: 350 gives 35 and
    // so 30, while 57 gives 5 and is raised to 10. The second is the whole stock cut to tens, 57
    // becoming 50. Gold is a tenth of the input.
    for (Row r : {Row{57, 10, 1, 50, 5}, Row{350, 30, 3, 350, 35}, Row{10, 10, 1, 10, 1}, Row{100, 10, 1, 100, 10}}) {
        hero->PlayerInfo.Wood = r.wood;
        building.CalculateOffers();
        EXPECT_EQ(building.Offer1Input(), r.input1) << r.wood;
        EXPECT_EQ(building.Offer1Gold(), r.gold1) << r.wood;
        EXPECT_EQ(building.Offer2Input(), r.input2) << r.wood;
        EXPECT_EQ(building.Offer2Gold(), r.gold2) << r.wood;
    }
}

// At cutting level 3 every 2 s turns 30 wood into 3 gold; the step that leaves
// less than one more step ends the conversion and the rest waits for the next offer.
TEST(BuildingConversionTest, ConvertsOneStepEveryTwoSecondsAtTheCuttingRate) {
    TempDataDir dir;
    PlanetGame world(dir);
    BuildingConversion& building = WoodToGold(world.Planet());
    PlayerController* hero = building.Hero();
    if (!hero) GTEST_SKIP() << "the play scene spawned no hero";
    hero->PlayerInfo.AxeLevel = 3;
    // Setting AxeLevel alone changes only the hero; the event is raised as a purchase would raise
    // it, and the ASSERT makes sure the building has level 3 before the rate matters.
    BuildingSkill::PlayerLevelGained.Raise(OfferType::WoodCutting, 3);
    ASSERT_EQ(building.SkillLevel(), 3);
    hero->PlayerInfo.Wood = 100;
    building.CalculateOffers();
    const int goldBefore = hero->PlayerInfo.Gold;
    building.Offer2ButtonClicked();
    EXPECT_EQ(hero->PlayerInfo.Wood, 0);
    EXPECT_EQ(building.InputAmount, 100);

    world.game.Step(1.9);
    EXPECT_EQ(hero->PlayerInfo.Gold - goldBefore, 0) << "nothing before 2 s";
    for (int gold : {3, 6, 9}) {
        // The first 0.2 s completes the 1.9 s above to 2.1 s, just past the first step. Each
        // further 2 s then holds one step, and the wood goes 100, 70, 40, 10.
        world.game.Step(gold == 3 ? 0.2 : 2.0);
        EXPECT_EQ(hero->PlayerInfo.Gold - goldBefore, gold);
    }
    // Time for two more steps, but the 10 wood left is less than the 30 a step needs, so gold
    // stays at 9.
    world.game.Step(4.0);
    EXPECT_EQ(hero->PlayerInfo.Gold - goldBefore, 9);
    EXPECT_FALSE(building.IsConversionActive());
    EXPECT_EQ(building.InputAmount, 10);
    EXPECT_EQ(world.game.User().GetGold(), hero->PlayerInfo.Gold) << "each step's gold is written to the record";
}

TEST(BuildingSkillTest, ALevelOnePowerPurchaseIsPricedChargedAndApplied) {
    TempDataDir dir;
    PlanetGame world(dir);
    BuildingSkill& power = SkillBuilding(world.Planet(), OfferType::Power);
    EXPECT_EQ(power.Cost.Stone, 1000);
    EXPECT_EQ(power.Cost.Gold, 100);
    EXPECT_EQ(SkillBuilding(world.Planet(), OfferType::Strength).Cost.Wood, 1000);
    EXPECT_EQ(SkillBuilding(world.Planet(), OfferType::WoodCutting).Cost.Stone, 100);
    EXPECT_EQ(SkillBuilding(world.Planet(), OfferType::StoneMining).Cost.Wood, 100);

    PlayerController* hero = power.Hero();
    if (!hero) GTEST_SKIP() << "the play scene spawned no hero";
    std::vector<std::pair<OfferType, int>> gained;
    Subscription listen =
        BuildingSkill::PlayerLevelGained.Subscribe([&](OfferType o, int l) { gained.emplace_back(o, l); });

    // One stone short with enough gold, so only the stone can stop the purchase.
    hero->PlayerInfo.Stone = 999;
    hero->PlayerInfo.Gold = 100;
    power.OnBuyButtonClicked();
    EXPECT_EQ(world.game.User().GetPowerLevel(), 1) << "999 stone is not enough";
    EXPECT_TRUE(gained.empty());

    // Gold is not set again: the second purchase works only because the refused one left the 100
    // gold untouched.
    hero->PlayerInfo.Stone = 1000;
    power.OnBuyButtonClicked();
    EXPECT_EQ(hero->PlayerInfo.Stone, 0);
    EXPECT_EQ(hero->PlayerInfo.Gold, 0);
    EXPECT_EQ(world.game.User().GetPowerLevel(), 2);
    EXPECT_FLOAT_EQ(hero->PlayerInfo.HitDamage, 25.0f);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0], std::make_pair(OfferType::Power, 2));
    // The next level costs 1.4 times as much in both: 1000 becomes 1400 and 100 becomes 140.
    EXPECT_EQ(power.Cost.Stone, 1400);
    EXPECT_EQ(power.Cost.Gold, 140);
}

}  // namespace

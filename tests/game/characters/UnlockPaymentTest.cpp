#include <gtest/gtest.h>

#include "engine/input/Key.h"
#include "game/characters/PlayerController.h"
#include "game/world/UnlockEvent.h"
#include "tests/game/characters/HeroFixture.h"

namespace tavrill {
namespace {

// Standing in an unlock event's trigger, the hero pays 5 % of the price every
// 0.1 s in the first pass; leaving stops the stream with the partial payment
// kept; coming back finishes it and the event completes.
TEST(HeroUnlockPayment, PaysInStepsStopsOnLeavingAndFinishesOnReturn) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    hero.PlayerInfo.Wood = 150;
    UnlockEvent& unlockEvent = world.PlaceUnlockEvent(world.AheadOfHero(3.0f), 0, 100, 0);

    world.HoldKey(true);
    for (int i = 0; i < 40 && unlockEvent.PaidCost.Wood == 0; ++i) world.Step(0.05);
    world.HoldKey(false);
    ASSERT_GT(unlockEvent.PaidCost.Wood, 0) << "walking into the trigger starts the payment";
    world.Step(0.25);
    const int paid = unlockEvent.PaidCost.Wood;
    EXPECT_EQ(paid % 5, 0) << "each step pays 5 % of the 100 wood";
    EXPECT_GE(paid, 10);
    EXPECT_LT(paid, 40) << "no faster than one step every 0.1 s";
    EXPECT_EQ(hero.PlayerInfo.Wood + paid, 150) << "what is paid leaves the stock, nothing more";

    world.HoldKey(true, Key::Down);  // walk back out of the trigger, half way through
    world.Step(1.2);
    world.HoldKey(false, Key::Down);
    world.Step(0.2);
    const int leftAt = unlockEvent.PaidCost.Wood;
    world.Step(1.0);
    EXPECT_EQ(unlockEvent.PaidCost.Wood, leftAt) << "leaving stops the stream";
    EXPECT_LT(leftAt, 100);
    EXPECT_FALSE(unlockEvent.Unlocked);

    world.HoldKey(true);
    for (int i = 0; i < 100 && !unlockEvent.Unlocked; ++i) world.Step(0.05);
    world.HoldKey(false);
    EXPECT_TRUE(unlockEvent.Unlocked) << "coming back finishes the price";
    EXPECT_EQ(unlockEvent.PaidCost.Wood, 100) << "never more than the price";
    EXPECT_EQ(hero.PlayerInfo.Wood, 50);
}

// An event's trigger also reports the ground it stands on; the hero pays only
// the event it stands in itself.
TEST(HeroUnlockPayment, AnEventTouchedByTheGroundAloneIsNotPaid) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    hero.PlayerInfo.Wood = 100;
    UnlockEvent& far = world.PlaceUnlockEvent(world.AheadOfHero(30.0f), 0, 100, 0, true);
    world.Step(1.0);
    EXPECT_EQ(far.PaidCost.Wood, 0);
    EXPECT_EQ(hero.PlayerInfo.Wood, 100);
}

// One payment step, resource by resource: the step size grows with the pass,
// is capped by what is owed, and the hero never pays with wood it lacks.
TEST(HeroUnlockPayment, OneStepPaysTheTruncatedShareOfEachOwedResource) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    struct Case {
        int total, paid, held, multiplier;
        bool counts;
        int paidAfter, heldAfter;
    } cases[] = {
        {100, 0, 100, 1, true, 5, 95},     // 5 % of the price
        {100, 0, 100, 3, true, 15, 85},    // the third pass pays three times as much
        {100, 98, 100, 1, true, 100, 98},  // capped by what is owed
        {100, 0, 3, 1, true, 3, 0},        // the hero hands over what it holds, no more
        {10, 0, 50, 1, true, 0, 50},       // truncated to 0 at m = 1, still a step
        {10, 0, 50, 2, true, 1, 49},      {100, 100, 50, 1, false, 100, 50},  // fully paid: nothing to do
        {100, 0, 0, 1, false, 0, 0},                                          // nothing held: the stream ends
    };
    UnlockEvent& unlockEvent = world.PlaceUnlockEvent(HeroFixture::OnGround(glm::vec3(1, 0, 0)), 0, 0, 0);
    for (const Case& c : cases) {
        hero.PlayerInfo.Wood = c.held;
        Cost total{0, 0, c.total, 0};
        Cost paid{0, 0, c.paid, 0};
        const bool counted = hero.ConsumeResourceCost(&unlockEvent, paid, total, c.multiplier);
        EXPECT_EQ(counted, c.counts) << c.total << "/" << c.paid << " holding " << c.held;
        EXPECT_EQ(paid.Wood, c.paidAfter) << c.total << "/" << c.paid << " holding " << c.held;
        EXPECT_EQ(hero.PlayerInfo.Wood, c.heldAfter) << c.total << "/" << c.paid << " holding " << c.held;
    }
}

}  // namespace
}  // namespace tavrill

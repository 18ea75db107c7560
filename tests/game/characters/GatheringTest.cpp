#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/characters/PlayerController.h"
#include "game/economy/ResourceGetherItem.h"
#include "game/economy/Tree.h"
#include "tests/game/characters/HeroFixture.h"

namespace tavrill {
namespace {

// Steered into a tree, the hero chops it at the node's pace: one accepted hit
// per swing, never two within the node's wait time, 10 wood a hit at level 1,
// until the tree is exhausted; then it stops and stands idle.
TEST(HeroGathering, SteeredIntoATreeChopsItAtTheNodesPaceUntilItIsExhausted) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    Tree& tree = world.PlantTree(world.AheadOfHero(3.5f));
    const int woodBefore = hero.PlayerInfo.Wood;

    std::vector<double> hitTimes;
    Subscription hits = PlayerController::WoodGetheredEvent.Subscribe(
        [&](PlayerController*, glm::vec3, int amount) {
            EXPECT_EQ(amount, 10) << "wood cutting level 1 yields 10";
            hitTimes.push_back(Time::Now());
        });

    world.HoldKey(true);
    world.Step(0.8);
    EXPECT_EQ(hero.ResourceDict.size(), 1u) << "the hero walked into the tree's trigger";
    EXPECT_EQ(hero.StateName, "PlayerMoveGetherResourceState");
    world.HoldKey(false);
    world.Step(0.2);
    EXPECT_EQ(hero.StateName, "PlayerGetherResourceState") << "released in reach of the tree: it stands and chops";

    for (int i = 0; i < 200 && hitTimes.size() < static_cast<std::size_t>(tree.MaxHitCount); ++i) world.Step(0.1);
    ASSERT_EQ(hitTimes.size(), static_cast<std::size_t>(tree.MaxHitCount)) << "one yield per accepted hit";
    for (std::size_t i = 1; i < hitTimes.size(); ++i)
        EXPECT_GE(hitTimes[i] - hitTimes[i - 1], tree.GetherWaitTime - 1e-6) << "hit " << i;
    EXPECT_LT(hitTimes.back() - hitTimes.front(), 9 * 1.0) << "about one swing per hit";
    EXPECT_FALSE(tree.HasResource());

    world.Step(1.0);  // the swing ends; the tree regrows only after its respawn time
    EXPECT_EQ(hitTimes.size(), static_cast<std::size_t>(tree.MaxHitCount)) << "an exhausted tree yields nothing";
    EXPECT_EQ(hero.PlayerInfo.Wood, woodBefore + 10 * tree.MaxHitCount);
    EXPECT_EQ(hero.StateName, "PlayerIdleState") << "nothing left in reach: the hero stops";
    EXPECT_TRUE(hero.ResourceDict.empty());
}

}  // namespace
}  // namespace tavrill

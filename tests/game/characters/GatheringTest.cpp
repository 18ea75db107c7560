#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/SpherePlacement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BaseResource.h"
#include "game/economy/ResourceGetherItem.h"
#include "game/economy/Tree.h"
#include "game/flow/Util.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Land.h"
#include "game/world/LandSurface.h"
#include "game/world/SpawnManager.h"
#include "tests/game/characters/HeroFixture.h"
#include "tests/game/world/PlanetFixture.h"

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
    Subscription hits = PlayerController::WoodGetheredEvent.Subscribe([&](PlayerController*, glm::vec3, int amount) {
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

// The axe swings through the tree too, and a tool put away never reports
// leaving it: only the body's own volume decides where the hero is. After a
// few swings and a walk away, the hero is in no node's volume.
TEST(HeroGathering, ReachFollowsTheBodyNotTheSwingingTool) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    world.PlantTree(world.AheadOfHero(3.5f));
    int hits = 0;
    Subscription counted =
        PlayerController::WoodGetheredEvent.Subscribe([&](PlayerController*, glm::vec3, int) { ++hits; });

    world.HoldKey(true);
    for (int i = 0; i < 30 && hero.ResourceDict.empty(); ++i) world.Step(0.1);
    world.HoldKey(false);
    for (int i = 0; i < 100 && hits < 4; ++i) world.Step(0.1);
    ASSERT_GE(hits, 4) << "the axe swung through the tree";
    EXPECT_EQ(hero.TriggerCount, 1) << "one volume, whatever the tool touched";

    world.HoldKey(true, Key::Down);
    world.Step(2.0);
    world.HoldKey(false, Key::Down);
    world.Step(0.5);
    EXPECT_EQ(hero.TriggerCount, 0);
    EXPECT_TRUE(hero.ResourceDict.empty());
    EXPECT_EQ(hero.StateName, "PlayerIdleState");
}

// Walked up to a stone or a gold rock built from the level's own templates,
// the hero mines it with the pickaxe: at level 1 a stone yields 10 a hit and a
// gold rock a tenth of that rounded up, 1 gold a hit, into the hero's stock.
TEST(HeroGathering, MinesStonesAndGoldRocksBuiltFromTheirTemplates) {
    struct Case {
        const char* prefab;
        Event<PlayerController*, glm::vec3, int>& gathered;
        int PlayerInfo::*stock;
        int perHit;
    };
    for (const Case& c : {Case{"prefabs/Stone", PlayerController::StoneGetheredEvent, &PlayerInfo::Stone, 10},
                          Case{"prefabs/GoldRock", PlayerController::GoldGetheredEvent, &PlayerInfo::Gold, 1}}) {
        SCOPED_TRACE(c.prefab);
        HeroFixture world;
        PlayerController& hero = world.Hero();
        BaseResource& node = world.PlaceNode(c.prefab, world.AheadOfHero(3.5f));
        const int before = hero.PlayerInfo.*c.stock;
        int hits = 0;
        Subscription counted = c.gathered.Subscribe([&](PlayerController*, glm::vec3, int amount) {
            EXPECT_EQ(amount, c.perHit);
            ++hits;
        });

        world.HoldKey(true);
        for (int i = 0; i < 30 && hero.ResourceDict.empty(); ++i) world.Step(0.1);
        world.HoldKey(false);
        ASSERT_EQ(hero.ResourceDict.size(), 1u) << "the hero walked into the node's trigger";
        for (int i = 0; i < 100 && hits < 3; ++i) world.Step(0.1);

        EXPECT_EQ(hero.StateName, "PlayerGetherResourceState");
        ASSERT_GE(hits, 3) << "the pickaxe's swings are accepted by the node";
        EXPECT_EQ(node.CurrentHitCount, hits);
        EXPECT_EQ(hero.PlayerInfo.*c.stock, before + hits * c.perHit);
    }
}

template <class T>
T* NamedInScene(const std::string& name) {
    for (T* found : CollectInScene<T>())
        if (found->GetGameObject()->Name() == name) return found;
    return nullptr;
}

// A land opened during play grows to full size like the lands opened from the
// save: the hero walks on its ground (not in the sea) and mines its gold rock,
// 1 gold a hit at level 1.
TEST(HeroGathering, MinesTheGoldRockOfALandOpenedDuringPlay) {
    TempDataDir dir;
    PlanetGame planet(dir);
    Land* land = NamedInScene<Land>("Land3");
    BaseResource* rock = NamedInScene<BaseResource>("GoldRock1");
    ASSERT_TRUE(land && rock) << "planet 1 keeps its gold rock on its third land";
    land->ShowUnlockable(true);
    planet.game.Step(1.0);  // the land has grown

    PlayerController& hero = *GameController::Instance->SpawnManager()->InstantiatedPlayer;
    const glm::vec3 at = rock->GetTransform().Position();
    const glm::vec3 up = glm::normalize(at);
    const LandSurface& ground = *land->GetComponent<LandSurface>();
    const glm::vec3 inland =
        glm::normalize(Math::ProjectOnPlane(SphereDirection(ground.Latitude, ground.Longitude), up));
    hero.GetTransform().SetPosition(glm::normalize(at + inland * 3.0f) * glm::length(at));
    hero.GetTransform().SetRotation(Math::LookRotation(-inland, glm::normalize(hero.GetTransform().Position())));
    planet.game.Step(0.5);
    EXPECT_FALSE(hero.IsSwimming) << "the opened land's ground is under the hero";

    const int goldBefore = hero.PlayerInfo.Gold;
    int hits = 0;
    Subscription counted = PlayerController::GoldGetheredEvent.Subscribe([&](PlayerController*, glm::vec3, int amount) {
        EXPECT_EQ(amount, 1);
        ++hits;
    });
    Input::Current().InjectKeyDown(Key::Up);
    for (int i = 0; i < 30 && hero.ResourceDict.empty(); ++i) planet.game.Step(0.1);
    Input::Current().InjectKeyUp(Key::Up);
    EXPECT_GT(glm::distance(hero.GetTransform().Position(), at), 1.0f) << "the rock's volume is met at its edge";
    for (int i = 0; i < 100 && hits < 3; ++i) planet.game.Step(0.1);

    EXPECT_EQ(hero.StateName, "PlayerGetherResourceState");
    EXPECT_GE(hits, 3);
    EXPECT_EQ(hero.PlayerInfo.Gold, goldBefore + hits);
}

// A hero that never leaves a node's volume hears no second entry: it must
// still take up the axe when the tree regrows under it, and when it waded
// into the volume while swimming and is now on its feet.
TEST(HeroGathering, StandingInAVolumeGathersAgainWhenTheNodeRegrowsOrTheHeroLeavesTheWater) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    Tree& tree = world.PlantTree(world.AheadOfHero(1.0f));
    world.Step(0.6);
    ASSERT_EQ(hero.StateName, "PlayerGetherResourceState") << "the hero stands inside the tree's volume";
    for (int i = 0; i < 200 && tree.HasResource(); ++i) world.Step(0.1);
    ASSERT_FALSE(tree.HasResource());
    world.Step(1.0);
    ASSERT_EQ(hero.StateName, "PlayerIdleState");
    const int woodBefore = hero.PlayerInfo.Wood;
    world.Step(tree.RespawnTime + 1.5);  // regrown, and one state tick later
    EXPECT_EQ(hero.StateName, "PlayerGetherResourceState") << "the regrown tree beside the hero is left alone";
    world.Step(2.0);
    EXPECT_GT(hero.PlayerInfo.Wood, woodBefore);
}

TEST(HeroGathering, AVolumeEnteredWhileSwimmingIsGatheredOnceTheHeroStands) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    world.PlantTree(world.AheadOfHero(1.0f));
    for (int frame = 0; frame < 10; ++frame) {
        hero.IsSwimming = true;  // held in the water while the volume is entered
        world.Game().engine.StepFrames(1);
    }
    ASSERT_EQ(hero.ResourceDict.size(), 1u) << "the tree's volume was not entered";
    EXPECT_NE(hero.StateName, "PlayerGetherResourceState") << "a swimmer does not chop";
    world.Step(1.2);  // the water probe finds dry land; the next tick resumes
    EXPECT_FALSE(hero.IsSwimming);
    EXPECT_EQ(hero.StateName, "PlayerGetherResourceState");
}

}  // namespace
}  // namespace tavrill

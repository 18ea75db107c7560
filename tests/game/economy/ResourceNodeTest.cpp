/*
 * Hits gatherable nodes in a started game and reads back the yield, the hit count, the model on
 * show and the layer. Timing runs through all of it: a node refuses hits that follow too closely,
 * refills when left alone and regrows some time after its last hit. The hit helper therefore steps
 * the clock before it strikes, and the tests add their own steps on top. The last test turns to
 * the nodes placed on the planet and measures their distance to events and buildings.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/economy/BaseBuilding.h"
#include "game/economy/GoldResource.h"
#include "game/economy/Stone.h"
#include "game/economy/Tree.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Land.h"
#include "game/world/UnlockEvent.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

class ResourceNodeTest : public ::testing::Test {
protected:
    ResourceNodeTest() { game.Start(); }
    template <class T>
    T& Spawn(const char* prefab) {
        GameObject* node = Resources::Get().Instantiate(prefab);
        node->SetActive(true);
        return *node->GetComponent<T>();
    }
    // Finds the active model's place in the node's list; -1 means that the active object is not in
    // it.
    int ShownModel(const BaseResource& node) {
        for (std::size_t i = 0; i < node.ResourceObjects.size(); ++i)
            if (node.ResourceObjects[i] == node.ActiveResourceObject()) return static_cast<int>(i);
        return -1;
    }
    // One accepted hit, just after the node's wait time.
    int Hit(BaseResource& node, int level) {
        // A hit is still refused after 0.3 s and accepted after 0.51 s, so 0.52 s clears the wait
        // while staying far below the two idle seconds that start a refill.
        game.Step(0.52);
        bool canGet = false, hasResource = false;
        int amount = node.GetResource(level, canGet, hasResource);
        EXPECT_TRUE(canGet);
        return amount;
    }

    // Must stay above the harness, which is built from this directory's path.
    TempDataDir dir;
    GameHarness game{dir.Path()};
};

// Entry i of a list is the model shown after hit i + 1. A tree keeps its full model for two hits
// and shows model 4, the last, on the tenth.
TEST_F(ResourceNodeTest, EachKindThinsThroughItsModelsHitByHit) {
    struct Case {
        const char* prefab;
        std::vector<int> models;
    };
    for (const Case& c :
         {Case{"prefabs/Tree", {0, 0, 1, 1, 2, 2, 3, 3, 3, 4}}, Case{"prefabs/Stone", {0, 0, 1, 1, 1, 1, 2, 2, 2, 3}},
          Case{"prefabs/GoldRock", {0, 0, 1, 1, 1, 1, 2, 2, 2, 3}}}) {
        BaseResource& node = Spawn<BaseResource>(c.prefab);
        // The lists hold ten entries, so the final hit is also the one that exhausts the node.
        ASSERT_EQ(node.MaxHitCount, 10);
        for (std::size_t hit = 0; hit < c.models.size(); ++hit) {
            Hit(node, 1);
            EXPECT_EQ(ShownModel(node), c.models[hit]) << c.prefab << " hit " << hit + 1;
        }
        EXPECT_FALSE(node.HasResource());
    }
}

TEST_F(ResourceNodeTest, TheYieldGrowsWithTheToolLevel) {
    Tree& tree = Spawn<Tree>("prefabs/Tree");
    Stone& stone = Spawn<Stone>("prefabs/Stone");
    GoldResource& gold = Spawn<GoldResource>("prefabs/GoldRock");
    struct Row {
        int level, wood, gold;
    };
    // Wood and stone match 10 × 1.2^(level - 1) cut to a whole number: level 4 gives 17.28, so 17.
    // Gold matches a tenth of that rounded up: 17 gives 2 and 51 gives 6. Eight rows stay below
    // the ten hits a node takes, and three hits of 0.52 s per row leave each node idle for 1.56 s,
    // too short for a refill.
    for (Row r : {Row{1, 10, 1}, Row{2, 12, 2}, Row{3, 14, 2}, Row{4, 17, 2}, Row{5, 20, 2}, Row{6, 24, 3},
                  Row{8, 35, 4}, Row{10, 51, 6}}) {
        EXPECT_EQ(Hit(tree, r.level), r.wood) << r.level;
        EXPECT_EQ(Hit(stone, r.level), r.wood) << r.level;
        EXPECT_EQ(Hit(gold, r.level), r.gold) << r.level;
    }
}

TEST_F(ResourceNodeTest, HitsInsideTheWaitTimeAreRefused) {
    Tree& tree = Spawn<Tree>("prefabs/Tree");
    Hit(tree, 1);
    game.Step(0.3);
    // Both flags start opposite to the expected answer, so the call has to write them.
    bool canGet = true, hasResource = false;
    EXPECT_EQ(tree.GetResource(1, canGet, hasResource), 0);
    EXPECT_FALSE(canGet);
    EXPECT_TRUE(hasResource);
    EXPECT_EQ(tree.CurrentHitCount, 1);
    // 0.51 s after the accepted hit: the refused try in between neither counted nor restarted the
    // wait.
    game.Step(0.21);
    EXPECT_EQ(tree.GetResource(1, canGet, hasResource), 10);
    EXPECT_TRUE(canGet);
}

TEST_F(ResourceNodeTest, AnExhaustedNodeLeavesReachAndRegrowsOnTime) {
    Tree& tree = Spawn<Tree>("prefabs/Tree");
    for (int i = 0; i < 10; ++i) Hit(tree, 1);
    EXPECT_TRUE(tree.IsRespawning());
    // Layer 0 takes the node out of reach, and layer 8 makes it gatherable again.
    EXPECT_EQ(tree.GetGameObject()->Layer(), 0);
    EXPECT_EQ(ShownModel(tree), 4);
    game.Step(1.9);
    EXPECT_EQ(ShownModel(tree), 4) << "the stump stays until the shrink ends";
    game.Step(0.15);  // 2.05 s after the exhausting hit
    // The full model is back already, but the layer stays at 0 until the node has finished
    // growing.
    EXPECT_EQ(ShownModel(tree), 0);
    EXPECT_EQ(tree.GetGameObject()->Layer(), 0);
    game.Step(0.25);  // 2.3 s: grown back and gatherable
    EXPECT_EQ(tree.GetGameObject()->Layer(), 8);
    EXPECT_EQ(tree.CurrentHitCount, 0);
    EXPECT_TRUE(tree.HasResource());
    EXPECT_NEAR(tree.GetTransform().LocalScale().x, 2.2f, 1e-3f);
}

TEST_F(ResourceNodeTest, APartlyGatheredNodeLeftAloneReturnsToFull) {
    Stone& stone = Spawn<Stone>("prefabs/Stone");
    for (int i = 0; i < 4; ++i) Hit(stone, 1);
    EXPECT_EQ(ShownModel(stone), 1);
    // Still inside the two idle seconds, so the four hits are kept.
    game.Step(1.9);
    EXPECT_EQ(stone.CurrentHitCount, 4);
    game.Step(0.2 + 0.6);  // idle for more than 2 s, then the 0.5 s refill
    EXPECT_EQ(stone.CurrentHitCount, 0);
    EXPECT_EQ(ShownModel(stone), 0);
    EXPECT_EQ(stone.GetGameObject()->Layer(), 8) << "a refilling node stays gatherable";
}

}  // namespace

// Planet 1's nodes stand clear of its unlock events and buildings: a hero at
// the edge of a node's volume, on any side, is not also standing in an event
// (which would take what it gathers) nor in a building.
TEST_F(ResourceNodeTest, PlanetNodesStandClearOfUnlockEventsAndBuildings) {
    // Added to a node's own reach, these give the clearance: a node reaching 1 metre must lie more
    // than 3.56 metres from an event and 3.06 from a building.
    constexpr float kHeroWidth = 0.56f;
    constexpr float kEventRadius = 2.0f;
    constexpr float kBuildingFootprint = 1.5f;
    for (Land* land : CollectInScene<Land>()) land->ShowUnlockable(false);  // closed lands lie shrunk at the centre
    const std::vector<BaseResource*> nodes = CollectInScene<BaseResource>();
    // Guards against an empty or thin collection, with which the loops below would pass without
    // checking much.
    ASSERT_GE(nodes.size(), 40u);
    for (BaseResource* node : nodes) {
        const glm::vec3 at = node->GetTransform().Position();
        // The cast relies on a node's collider being a sphere; its local radius is scaled to world
        // size.
        const float reach =
            static_cast<SphereCollider*>(node->Collider.Get())->Radius() * node->GetTransform().LossyScale().x;
        const std::string& name = node->GetGameObject()->Name();
        for (UnlockEvent* event : CollectInScene<UnlockEvent>())
            EXPECT_GT(glm::distance(at, event->GetTransform().Position()), reach + kHeroWidth + kEventRadius)
                << name << " beside " << event->GetGameObject()->Name();
        for (BaseBuilding* building : CollectInScene<BaseBuilding>())
            EXPECT_GT(glm::distance(at, building->GetTransform().Position()), reach + kHeroWidth + kBuildingFootprint)
                << name << " beside " << building->GetGameObject()->Name();
    }
}

/*
 * Checks the physics queries (raycasts, sphere overlaps and touch tests) against scenes whose
 * distances can be worked out by hand. The fixture lays out boxes and a trigger along +Z, and most
 * tests cast a ray from the origin through FirstHit, which returns the name of the object hit and
 * keeps the details in a shared member. Layer masks let a test add its own objects without meeting
 * the fixture's. Several tests also pin down when a change to an object becomes visible to
 * queries, at once or after a step.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/physics/Physics.h"

namespace tavrill::testing {
namespace {

constexpr std::uint32_t Bit(int layer) { return Physics::LayerBit(layer); }

// Boxes on layers 12, 13 and 10 at 5, 10 and 15 along +Z, and a trigger on
// layer 13 in front of them all.
class RaycastTest : public ::testing::Test {
protected:
    // With edges of length 1 the near faces lie at z = 4.5, 9.5 and 14.5, and the sensor spans 1.5
    // to 2.5.
    void SetUp() override {
        MakeBox("near12", glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(1.0f), 12);
        MakeBox("middle13", glm::vec3(0.0f, 0.0f, 10.0f), glm::vec3(1.0f), 13);
        MakeBox("far10", glm::vec3(0.0f, 0.0f, 15.0f), glm::vec3(1.0f), 10);
        MakeSphere("sensor13", glm::vec3(0.0f, 0.0f, 2.0f), 0.5f, true, 13);
    }
    // On a miss the previous details in last stay untouched, so they are only meaningful after a
    // call that returned a name. The returned pointer belongs to the object's name and is compared
    // at once, as text.
    const char* FirstHit(std::uint32_t mask, bool hitTriggers = false) {
        RaycastHit hit;
        if (!Physics::Raycast(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), 100.0f, mask, hit, hitTriggers))
            return "none";
        last = hit;
        return hit.Collider->GetGameObject()->Name().c_str();
    }
    Engine engine;
    RaycastHit last;
};

TEST_F(RaycastTest, MaskPicksTheFirstColliderOfTheMaskedLayers) {
    struct Case {
        std::uint32_t mask;
        bool hitTriggers;
        std::string expected;
    };
    // The same mask appears with and without triggers to show that the flag alone decides whether
    // the sensor is seen. An empty mask matches nothing, even with triggers on.
    const Case cases[] = {
        {Bit(10) | Bit(13), false, "middle13"},  // layer 12 in front is ignored
        {Bit(12), false, "near12"},
        {Bit(10), false, "far10"},
        {Bit(10) | Bit(13), true, "sensor13"},
        {Bit(5), true, "none"},
        {0u, true, "none"},
        {Physics::kAllLayers, false, "near12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FirstHit(c.mask, c.hitTriggers), c.expected);
    }
    // Repeats one cast to check its details: the box centred at 10 is met at 10 - 0.5 = 9.5, with
    // the normal pointing back toward the origin.
    FirstHit(Bit(13));
    EXPECT_NEAR(last.Distance, 9.5f, 1e-3f);
    EXPECT_NEAR(last.Point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(last.Normal.z, -1.0f, 1e-3f);
}

TEST_F(RaycastTest, ObjectsAreFoundByTheirNewLayerAndPlaceAtOnce) {
    GameObject* near = GameObject::Create("probe");  // not yet stepped: found all the same
    near->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    near->SetLayer(12);
    near->AddComponent<BoxCollider>();
    EXPECT_EQ(FirstHit(Bit(12)), std::string("probe"));
    // No frame runs between the change of layer and the casts, so the query itself must already
    // see the new layer. The probe stands in front of near12, which is hit only once the probe has
    // left layer 12.
    near->SetLayer(20);
    EXPECT_EQ(FirstHit(Bit(12)), std::string("near12"));
    EXPECT_EQ(FirstHit(Bit(20)), std::string("probe"));
}

// A fixed collider under an object that grows (from nothing, then past its
// size) is met where and as large as the object now is.
TEST_F(RaycastTest, FixedCollidersFollowTheScaleTheirObjectTakesLater) {
    GameObject* grower = GameObject::Create("grower");
    grower->GetTransform().SetLocalScale(glm::vec3(0.0f));
    GameObject* ball = MakeSphere("ball", glm::vec3(0.0f), 1.0f, false, 14);
    ball->GetTransform().SetParent(&grower->GetTransform(), false);
    ball->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 20.0f));
    engine.Step(0.1);
    // At scale zero the ball has no extent and must not be hit at all.
    EXPECT_EQ(FirstHit(Bit(14)), std::string("none"));
    for (float scale : {1.0f, 2.0f}) {
        grower->GetTransform().SetLocalScale(glm::vec3(scale));
        engine.Step(0.1);
        ASSERT_EQ(FirstHit(Bit(14)), std::string("ball")) << scale;
        // Scale moves the ball as well as growing it: at 1 its centre is at 20 and its radius 1,
        // giving 19; at 2 they are 40 and 2, giving 38.
        EXPECT_NEAR(last.Distance, 19.0f * scale, 1e-3f) << scale;
    }
}

// The planet's top is at -100 + 95 = -5, three units below the start. A ray of length 10 reaches
// it and one of 2.5 does not; a ray without a direction reports no hit.
TEST_F(RaycastTest, RayDownOnTheGroundLayerStopsAtItsLength) {
    MakeSphere("planet", glm::vec3(0.0f, -100.0f, 0.0f), 95.0f, false, 8);
    RaycastHit hit;
    glm::vec3 from(0.0f, -2.0f, 0.0f);
    ASSERT_TRUE(Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), 10.0f, Bit(8), hit));
    EXPECT_NEAR(hit.Distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), 2.5f, Bit(8), hit));
    EXPECT_FALSE(Physics::Raycast(from, glm::vec3(0.0f), 10.0f, Bit(8), hit));
}

// The shield is a child of the hero's body but keeps its own layer and name in queries. Its centre
// is at 1 - 0.5 = 0.5 and its half edge is 0.1, so it is met at 0.4; moved to a local -0.2, it is
// met at 0.8 - 0.1 = 0.7.
TEST_F(RaycastTest, PartsOfABodyAreHitAsThemselves) {
    GameObject* hero = MakeSphere("hero", glm::vec3(0.0f, 0.0f, 1.0f), 0.3f, false, 12);
    AddBody(hero, true);
    GameObject* shield = MakeBox("shield", glm::vec3(0.0f), glm::vec3(0.2f), 14);
    shield->GetTransform().SetParent(&hero->GetTransform(), false);
    shield->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -0.5f));
    FixedSteps(engine, 1);
    EXPECT_EQ(FirstHit(Bit(12)), std::string("hero"));
    EXPECT_EQ(FirstHit(Bit(14)), std::string("shield"));
    EXPECT_NEAR(last.Distance, 0.4f, 1e-3f);
    // A part on a child object follows its own transform within the body.
    shield->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -0.2f));
    FixedSteps(engine, 1);
    EXPECT_EQ(FirstHit(Bit(14)), std::string("shield"));
    EXPECT_NEAR(last.Distance, 0.7f, 1e-3f);
}

TEST_F(RaycastTest, OverlapSphereReturnsEachMaskedColliderOnce) {
    std::vector<Collider*> found;
    std::vector<std::string> names;
    // Sorts the names because the order of the results is not under test, and empties found so
    // that the next query starts afresh.
    auto namesOf = [&] {
        names.clear();
        for (Collider* c : found) names.push_back(c->GetGameObject()->Name());
        std::sort(names.begin(), names.end());
        found.clear();
        return names;
    };
    // The sphere spans z = 5.3 to 9.7 and so reaches 0.2 into each of the two boxes, which end at
    // 5.5 and begin at 9.5.
    EXPECT_EQ(Physics::OverlapSphere(glm::vec3(0.0f, 0.0f, 7.5f), 2.2f, Physics::kAllLayers, found), 2u);
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"middle13", "near12"}));
    Physics::OverlapSphere(glm::vec3(0.0f, 0.0f, 7.5f), 2.2f, Bit(13), found);
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"middle13"}));
    Physics::OverlapSphere(glm::vec3(0.0f, 0.0f, 2.0f), 1.0f, Physics::kAllLayers, found);
    EXPECT_TRUE(namesOf().empty());
    Physics::OverlapSphere(glm::vec3(0.0f, 0.0f, 2.0f), 1.0f, Physics::kAllLayers, found, true);
    EXPECT_EQ(namesOf(), (std::vector<std::string>{"sensor13"}));
}

// A body hears the trigger contacts of all its parts; IsTouching tells which
// part it was, and a part that leaves the world touches nothing any more.
TEST(ColliderTouching, TellsWhichPartOfABodyTouchesATrigger) {
    Engine engine;
    GameObject* node = MakeSphere("node", glm::vec3(0.0f), 1.0f, true);
    // The hero's sphere tops out at y = -2.5, well short of the node's lower edge at -1, while the
    // tool is carried to -3 + 2.5 = -0.5, inside the node. Only the part may report the touch, not
    // the body it belongs to.
    GameObject* hero = MakeSphere("hero", glm::vec3(0.0f, -3.0f, 0.0f), 0.5f);
    AddBody(hero, true);
    GameObject* tool = MakeSphere("tool", glm::vec3(0.0f), 0.2f, true);
    tool->GetTransform().SetParent(&hero->GetTransform(), false);
    tool->GetTransform().SetLocalPosition(glm::vec3(0.0f, 2.5f, 0.0f));  // reaches into the node
    FixedSteps(engine, 1);
    Collider& nodeVolume = *node->GetComponent<Collider>();
    Collider& body = *hero->GetComponent<Collider>();
    Collider& toolVolume = *tool->GetComponent<Collider>();
    EXPECT_TRUE(toolVolume.IsTouching(nodeVolume));
    EXPECT_TRUE(nodeVolume.IsTouching(toolVolume)) << "either side asks";
    EXPECT_FALSE(body.IsTouching(nodeVolume));

    toolVolume.SetEnabled(false);
    // No step runs after disabling, so the contact found earlier must already be disregarded.
    EXPECT_FALSE(toolVolume.IsTouching(nodeVolume)) << "a part put away touches nothing";
    // Now the hero's own sphere spans y = -1.5 to -0.5 and overlaps the node, which the next fixed
    // step has to notice.
    hero->GetTransform().SetPosition(glm::vec3(0.0f, -1.0f, 0.0f));
    FixedSteps(engine, 1);
    EXPECT_TRUE(body.IsTouching(nodeVolume));
}

}  // namespace
}  // namespace tavrill::testing

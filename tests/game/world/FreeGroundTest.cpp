/*
 * Checks that the hero is never left standing inside something solid: FreeGround tells whether a
 * point is free and finds the nearest one that is. One test goes through a whole restart with a
 * position saved inside a building, the other asks FreeGround directly after placing a crate.
 * Positions are taken relative to a planet centred on the origin, so a point's length is its
 * height and its direction is up.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BaseBuilding.h"
#include "game/progress/UserController.h"
#include "game/world/FreeGround.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

PlayerController& Hero() { return *GameController::Instance->SpawnManager()->InstantiatedPlayer; }

BaseBuilding& FirstBuilding(const Episode& planet) {
    // Skips empty references, switched-off buildings and those still at the planet's centre, which
    // have no place on the ground.
    for (const ObjectRef<BaseBuilding>& b : planet.Buildings)
        if (b && b->GetGameObject()->ActiveInHierarchy() && glm::length(b->GetTransform().Position()) > 1.0f) return *b;
    ADD_FAILURE() << "planet 1 has no building";
    return *planet.Buildings.front();
}

// Cosine of the angle between the hero's own up axis and the outward direction: 1 is upright, and
// 0.98 allows a tilt of about 11 degrees.
float Upright(const Transform& hero) {
    return glm::dot(hero.Rotation() * glm::vec3(0, 1, 0), glm::normalize(hero.Position()));
}

}  // namespace

TEST(FreeGroundTest, AHeroSavedInsideABuildingStartsUprightOnFreeGroundBesideIt) {
    TempDataDir dir;
    glm::vec3 building{0.0f};
    {
        PlanetGame world(dir);
        building = FirstBuilding(world.Planet()).GetTransform().Position();
        world.game.User().SetLastLandPosition(building);
        world.game.User().ForceSave();
    }
    PlanetGame world(dir);
    world.game.Step(0.5);
    const Transform& hero = Hero().GetTransform();
    EXPECT_GT(glm::distance(hero.Position(), building), FreeGround::kBodyRadius + 0.5f) << "still inside the house";
    EXPECT_LT(glm::distance(hero.Position(), building), 8.0f) << "moved further than the nearest free ground";
    EXPECT_TRUE(FreeGround().IsFree(hero.Position()));
    EXPECT_GT(Upright(hero), 0.98f) << "the hero stands tilted";
}

TEST(FreeGroundTest, ASolidColliderIsLeftForTheNearestFreePointAndFreeGroundIsKept) {
    TempDataDir dir;
    PlanetGame world(dir);
    const glm::vec3 open = Hero().GetTransform().Position();
    ASSERT_TRUE(FreeGround().IsFree(open)) << "the start point is taken";
    // Exact equality on purpose: a free point must come back unchanged.
    EXPECT_EQ(FreeGround().Nearest(open), open);

    GameObject* crate = GameObject::Create("Crate");
    crate->GetTransform().SetPosition(open);
    crate->AddComponent<BoxCollider>()->SetSize(glm::vec3(2.0f));
    // No physics step has run since the crate was added, so the query has to see new colliders at
    // once.
    EXPECT_FALSE(FreeGround().IsFree(open));
    const glm::vec3 moved = FreeGround().Nearest(open);
    EXPECT_TRUE(FreeGround().IsFree(moved));
    // The crate is 2 wide and centred on the point, so its faces are 1 away; a free point has to
    // lie beyond that.
    EXPECT_GT(glm::distance(moved, open), 1.0f);
    EXPECT_LT(glm::distance(moved, open), 3.0f) << "not the nearest free point";
    EXPECT_NEAR(glm::length(moved), glm::length(open), 1e-3f) << "left the ground";
}

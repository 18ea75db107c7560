/*
 * Checks the planet's distance and timing rules: when a building's panel or an unlock price shows,
 * when the hero's position is saved, and where the hero stands on a first start and after
 * reopening. The distance tests boot a planet, hold the hero still with HeldHero, bring one object
 * to a chosen squared distance, step the game and read the result. Each limit is tried exactly on
 * its value and 0.1 below it, so a change between a strict and a loose comparison is caught. The
 * saved record lives in a TempDataDir, which lets a second game in the same test read what the
 * first one wrote.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>

#include "engine/core/GameObject.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BaseBuilding.h"
#include "game/progress/UserController.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

// The planet's distance rules, measured from a hero held still far below the
// ground (its object switched off, so nothing moves it) with one object of the
// planet brought to an exact offset from it.
namespace {

const glm::vec3 kHeroAt{0.0f, -100.0f, 0.0f};

// Call it after the planet is up, since it needs the spawned hero. With the object off, later
// steps leave the hero where the test puts it.
PlayerController& HeldHero() {
    PlayerController& hero = *GameController::Instance->SpawnManager()->InstantiatedPlayer;
    hero.GetGameObject()->SetActive(false);
    hero.GetTransform().SetPosition(kHeroAt);
    return hero;
}

// An offset whose squared length, worked out in floats as the planet does, is `sqr`.
glm::vec3 OffsetWithSqrLength(float sqr) {
    // 5² + 2² = 29, so z supplies the rest: for 30 it is sqrt(1) = 1. The argument must be at
    // least 29, or the root is not a number.
    const glm::vec3 v(5.0f, 2.0f, std::sqrt(sqr - 29.0f));
    // Whole values are the limits themselves, where one rounding error would flip the expected
    // answer. Values such as 29.9 lie clear of the limit and need no exact match.
    if (sqr == std::floor(sqr)) {
        EXPECT_EQ(glm::dot(v, v), sqr) << "pick another offset: this one rounds";
    }
    return v;
}

struct DistanceCase {
    float sqrDistance;
    bool expectShown;
};

class BuildingPanelDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(BuildingPanelDistance, OpensOnlyStrictlyInsideThirty) {
    TempDataDir dir;
    PlanetGame world(dir);
    Episode& planet = world.Planet();
    HeldHero();
    BaseBuilding& building = *planet.Buildings.front();
    building.GetTransform().SetPosition(kHeroAt + OffsetWithSqrLength(GetParam().sqrDistance));
    world.game.Step(0.7);
    EXPECT_EQ(planet.ShownBuilding() == &building, GetParam().expectShown);
}

INSTANTIATE_TEST_SUITE_P(EpisodeRulesTest, BuildingPanelDistance,
                         ::testing::Values(DistanceCase{30.0f, false}, DistanceCase{29.9f, true}));

TEST(EpisodeRulesTest, ABuildingDestroyedWithItsPanelOpenReadsAsGoneAndTheNextOneStillOpens) {
    TempDataDir dir;
    PlanetGame world(dir);
    Episode& planet = world.Planet();
    HeldHero();
    ASSERT_GE(planet.Buildings.size(), 2u);
    BaseBuilding& first = *planet.Buildings[0];
    // Squared distance 4, well inside the limit of 30.
    first.GetTransform().SetPosition(kHeroAt + glm::vec3(0.0f, 0.0f, 2.0f));
    world.game.Step(0.7);
    ASSERT_EQ(planet.ShownBuilding(), &first);

    Destroy(first.GetGameObject());
    world.game.Step(0.7);
    // The list keeps its slot and the reference in it turns empty, so index 1 is still the second
    // building. The variable `first` must not be used after the Destroy.
    EXPECT_FALSE(planet.Buildings[0]);
    EXPECT_EQ(planet.ShownBuilding(), nullptr);

    BaseBuilding& second = *planet.Buildings[1];
    second.GetTransform().SetPosition(kHeroAt + glm::vec3(0.0f, 0.0f, 2.0f));
    world.game.Step(0.7);
    EXPECT_EQ(planet.ShownBuilding(), &second);
}

class UnlockPanelDistance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(UnlockPanelDistance, ShowsOnlyStrictlyInsideSixty) {
    TempDataDir dir;
    PlanetGame world(dir);
    // The guide can keep a price on screen whatever the distance, which would spoil the case that
    // expects it hidden.
    world.FinishGuide();  // a player past the first session
    Episode& planet = world.Planet();
    HeldHero();
    UnlockEvent& event = *planet.GetUnlockEvent(1);  // visible from the start
    event.GetTransform().SetPosition(kHeroAt + OffsetWithSqrLength(GetParam().sqrDistance));
    world.game.Step(0.7);
    EXPECT_EQ(event.IsShowingUI(), GetParam().expectShown);
}

INSTANTIATE_TEST_SUITE_P(EpisodeRulesTest, UnlockPanelDistance,
                         ::testing::Values(DistanceCase{60.0f, false}, DistanceCase{59.9f, true}));

struct PositionCase {
    const char* name;
    float gateSqrDistance;  // of gate 0; 0 leaves the gates where they stand
    bool swimming;
    bool expectSaved;
};

class PositionSave : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionSave, EveryTenSecondsUnlessSwimmingOrByAGate) {
    const PositionCase& c = GetParam();
    TempDataDir dir;
    PlanetGame world(dir);
    Episode& planet = world.Planet();
    // A marker the hero never stands on, so any automatic save shows up as a change of the stored
    // value.
    const glm::vec3 before(1.0f, 2.0f, 3.0f);
    world.game.User().SetLastLandPosition(before);
    world.game.Step(0.1);
    PlayerController& hero = HeldHero();
    hero.IsSwimming = c.swimming;
    glm::vec3 heroAt = kHeroAt;
    if (c.gateSqrDistance > 0.0f) {
        // A gate place sits on its land; the hero comes to it.
        const glm::vec3 gate = planet.TeleportGates.front()->GetTransform().Position();
        // A NaN compares unequal to everything, so a bad gate position would otherwise surface
        // much later as a puzzling mismatch.
        ASSERT_FALSE(glm::any(glm::isnan(gate)));
        heroAt = gate + OffsetWithSqrLength(c.gateSqrDistance);
        hero.GetTransform().SetPosition(heroAt);
    }

    // With the 0.1 s step above this makes 8.1 s since the marker was written, short of the 10 s
    // interval; the next 3 s bring it to 11.1 s, past it.
    world.game.Step(8.0);
    EXPECT_EQ(world.game.User().GetLastLandPosition(), before) << "saved before 10 s";
    world.game.Step(3.0);
    EXPECT_EQ(world.game.User().GetLastLandPosition(), c.expectSaved ? heroAt : before);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(EpisodeRulesTest, PositionSave,
                         ::testing::Values(PositionCase{"Walking", 0.0f, false, true},
                                           PositionCase{"Swimming", 0.0f, true, false},
                                           PositionCase{"InsideFortyOfAGate", 39.9f, false, false},
                                           PositionCase{"AtFortyFromAGate", 40.0f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Goes through the global controller, so it reads the hero of whichever game is running at the
// time of the call.
glm::vec3 HeroPosition() {
    return GameController::Instance->SpawnManager()->InstantiatedPlayer->GetTransform().Position();
}

TEST(EpisodeRulesTest, AFreshRecordStartsOnTheStartLandAndASavedPositionIsUsedOnReopening) {
    TempDataDir dir;
    glm::vec3 saved{0.0f};
    {
        PlanetGame world(dir);
        const glm::vec3 spawn = world.Planet().Lands.front()->SpawnPoint->GetTransform().Position();
        EXPECT_LT(glm::distance(HeroPosition(), spawn), 0.5f);
        // Three metres along the start land from its spawn point.
        const glm::vec3 side = glm::normalize(glm::cross(glm::normalize(spawn), glm::vec3(0.0f, 0.0f, 1.0f)));
        // Steps sideways along the tangent, then scales back to the spawn point's distance from
        // the centre. From (0, 20, 0) the step gives (3, 20, 0), which becomes about (2.97, 19.78,
        // 0), again 20 from the centre. The spawn point must not lie on the z axis, where the
        // cross product is zero.
        saved = glm::normalize(spawn + 3.0f * side) * glm::length(spawn);
        // No explicit save follows, so the position has to reach the data folder by the time this
        // game closes at the end of the block.
        world.game.User().SetLastLandPosition(saved);
    }
    PlanetGame reopened(dir);
    EXPECT_LT(glm::distance(HeroPosition(), saved), 0.5f);
}

}  // namespace

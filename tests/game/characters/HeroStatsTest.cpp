/*
 * Checks how the hero's numbers come about: from the skill levels in the user's record, from
 * experience points and from power-ups, and then how a spawned hero is placed on the sphere. Each
 * test builds its own HeroFixture and works on the hero's PlayerInfo directly, writing known
 * values first so that the expected results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"
#include "game/world/SpawnManager.h"
#include "tests/game/characters/HeroFixture.h"

namespace tavrill {
namespace {

TEST(HeroStats, SkillLevelsOfTheRecordSetTheHerosStats) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    UserController& user = world.Game().User();
    // The bonus goes on before the levels are applied, so the damage check below can tell a fresh
    // computation from one that adds to the old value.
    hero.PlayerInfo.AddPowerUp(PowerUpType::AttackPointHight);
    user.SetStrengthLevel(5);
    user.SetPowerLevel(5);
    user.SetAgilityLevel(5);
    user.SetWoodCuttingLevel(3);
    user.SetStoneMiningLevel(6);
    // A value far below the new maximum of 420 would expose a refill as well as a clamp.
    hero.PlayerInfo.Health = 42.0f;
    hero.SetPlayerLevels();
    EXPECT_FLOAT_EQ(hero.PlayerInfo.MaxHealth, 420.0f);
    EXPECT_FLOAT_EQ(hero.PlayerInfo.Defence, 84.0f);
    EXPECT_FLOAT_EQ(hero.PlayerInfo.HitDamage, 55.0f) << "recomputed from the level; the power-up bonus is gone";
    EXPECT_FLOAT_EQ(hero.PlayerInfo.AttackSpeed, 1.7f);
    EXPECT_EQ(hero.PlayerInfo.AxeLevel, 3);
    EXPECT_EQ(hero.PlayerInfo.PickaxeLevel, 6);
    EXPECT_FLOAT_EQ(hero.PlayerInfo.Health, 42.0f) << "health is not touched";
}

TEST(HeroStats, ExperienceGainsAtMostOneLevelAndKeepsTheSurplus) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    // The handlers capture these counters by reference. They are declared before the subscriptions
    // and are therefore destroyed after them.
    int levelUps = 0, gains = 0;
    Subscription up = PlayerController::PlayerLevelUp.Subscribe([&](PlayerController*, int, int, int) { ++levelUps; });
    Subscription gain =
        PlayerController::PlayerGainedPoint.Subscribe([&](PlayerController*, int, int, int) { ++gains; });
    ASSERT_EQ(hero.PlayerInfo.Level, 0);
    hero.PlayerGetPoint(4);
    EXPECT_EQ(hero.PlayerInfo.LevelPoint, 4);
    EXPECT_EQ(gains, 1);
    // 4 + 26 = 30 points. Level 0 costs 5, which leaves 25, and although level 1 costs only 10,
    // one call raises the level just once.
    hero.PlayerGetPoint(26);  // 30 points at level 0
    EXPECT_EQ(hero.PlayerInfo.Level, 1);
    EXPECT_EQ(hero.PlayerInfo.LevelPoint, 25) << "the surplus stays, even above the next threshold";
    EXPECT_EQ(hero.PlayerInfo.MaxLevelPoint, 10);
    EXPECT_EQ(levelUps, 1);
    // Adding nothing still runs the level check: 25 - 10 = 15 remains, which is below the 20 that
    // level 2 asks for.
    hero.PlayerGetPoint(0);
    EXPECT_EQ(hero.PlayerInfo.Level, 2);
    EXPECT_EQ(hero.PlayerInfo.LevelPoint, 15);
    EXPECT_EQ(hero.PlayerInfo.MaxLevelPoint, 20);
    // The threshold starts at 5 and doubles with each level, so level 3 gives 5 * 8 = 40 and level
    // 10 gives 5 * 1024 = 5120.
    for (auto [level, points] : {std::pair{0, 5}, {1, 10}, {3, 40}, {5, 160}, {10, 5120}})
        EXPECT_EQ(Util::GetMaxLevelPoint(level), points) << "level " << level;
}

TEST(HeroStats, PowerUpsChangeStatsAndResetReturnsToTheSkillLevels) {
    HeroFixture world;
    PlayerInfo& info = world.Hero().PlayerInfo;
    info.MaxHealth = 100.0f;
    info.Health = 80.0f;
    // The boost raises health and maximum by the same 50: 80 becomes 130 and 100 becomes 150.
    info.AddPowerUp(PowerUpType::HPBoost);
    EXPECT_FLOAT_EQ(info.Health, 130.0f);
    EXPECT_FLOAT_EQ(info.MaxHealth, 150.0f);
    // Back to a maximum of 100 so that the heal meets its cap: from 80 only 20 of the 50 points
    // fit, while from 30 all of them do.
    info.MaxHealth = 100.0f;
    for (auto [before, after] : {std::pair{80.0f, 100.0f}, {30.0f, 80.0f}}) {
        info.Health = before;
        info.AddPowerUp(PowerUpType::Heal);
        EXPECT_FLOAT_EQ(info.Health, after) << "heal from " << before;
    }
    // Taking the same arrow power-up twice must leave two entries, not one, because the list is
    // counted with duplicates.
    info.AddPowerUp(PowerUpType::TwoFrontArrow);
    info.AddPowerUp(PowerUpType::TwoFrontArrow);
    info.AddPowerUp(PowerUpType::CritChanceHigh);
    EXPECT_EQ(std::count(info.ProjectileList.begin(), info.ProjectileList.end(), PowerUpType::TwoFrontArrow), 2);
    EXPECT_EQ(world.Game().User().CurrentUser().PowerupList.size(), info.PowerUpList.size()) << "saved with the record";
    info.ResetPowerups();
    EXPECT_FLOAT_EQ(info.MaxHealth, 100.0f);
    EXPECT_FLOAT_EQ(info.HitDamage, 15.0f);
    EXPECT_FLOAT_EQ(info.AttackSpeed, 1.5f);
    EXPECT_EQ(info.CritPercentage, 0);
    EXPECT_TRUE(info.PowerUpList.empty());
    EXPECT_TRUE(info.ProjectileList.empty());
}

// The hero is placed upright on the sphere: its up axis is the outward radius
// wherever it is spawned, and the body settles on the ground.
TEST(HeroSpawn, SpawnPlayerPlacesTheHeroUprightOnTheSphere) {
    HeroFixture world;
    SpawnManager& spawner = *GameController::Instance->SpawnManager();
    for (glm::vec3 direction : {glm::vec3(0, 0, -1), glm::vec3(1, 1, 0), glm::vec3(-0.3f, -1, 0.5f)}) {
        // 200 * 1.005 = 201, so the hero starts one unit above the ground and has to fall.
        PlayerController* hero = spawner.SpawnPlayer(HeroFixture::OnGround(direction) * 1.005f, 2.0f);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->GetGameObject()->Name(), "Player-Me");
        EXPECT_EQ(hero->GetGameObject()->Layer(), Layers::Hero);
        EXPECT_FLOAT_EQ(hero->GetTransform().LocalScale().x, 2.0f);
        world.Step(2.5);  // falls the last metre, slowed by the body's drag
        const glm::vec3 up = glm::normalize(direction);
        // A dot product of 0.999 allows a tilt of about 2.6 degrees.
        EXPECT_GT(glm::dot(hero->GetTransform().Up(), up), 0.999f) << "standing upright";
        EXPECT_NEAR(glm::length(hero->GetTransform().Position()), HeroFixture::kGroundRadius, 0.1f) << "on the ground";
        // Switched off so that it does not stay active while the next direction is tried.
        hero->GetGameObject()->SetActive(false);
    }
    // A slanted point, where the identity rotation would fail the check of the up axis.
    const glm::vec3 p = HeroFixture::OnGround(glm::vec3(0.2f, 1, 0.1f));
    const glm::quat rotation = spawner.CalculateRotation(p);
    EXPECT_NEAR(glm::dot(rotation * glm::vec3(0, 1, 0), glm::normalize(p)), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(rotation * glm::vec3(0, 0, 1), glm::normalize(p)), 0.0f, 1e-5f) << "facing along the tangent";
}

}  // namespace
}  // namespace tavrill

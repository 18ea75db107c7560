/*
 * Checks moving between planets and the fallbacks when a level lacks something. The fixture tests
 * start a full game, then load another planet through the GameController and compare the loaded
 * Episode with the user's record and the per-planet progress. The last test builds a bare planet
 * by hand and runs its Init to see where the hero is put. Log captures count the messages, so they
 * are opened just before the step that should write them.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/EpisodesData.h"
#include "game/progress/UserController.h"
#include "game/world/Episode.h"
#include "game/world/SpawnManager.h"
#include "game/world/TeleportGate.h"
#include "tests/game/support/GameHarness.h"
#include "tests/support/LogCapture.h"

namespace tavrill {

namespace {

class PlanetProgressionTest : public testing::Test {
protected:
    PlanetProgressionTest() { game.Start(); }
    // Null when nothing is loaded or the current level is not an Episode, so the tests assert on
    // it before using it.
    Episode* Planet() const {
        return dynamic_cast<Episode*>(GameController::Instance->LevelController()->CurrentEpisode.Get());
    }

    // Declared before the game, which is built from its path; destruction runs the other way
    // round, so the folder outlives the game.
    TempDataDir dir;
    GameHarness game{dir.Path()};
};

TEST_F(PlanetProgressionTest, ThePlanetGateLeadsToTheSecondPlanetWithItsOwnSavedProgress) {
    ASSERT_NE(Planet(), nullptr);
    TeleportGate* planetGate = nullptr;
    // Gates can be empty references or lack a TeleportGate component; both are skipped. If several
    // lead to another planet, the last one is taken.
    for (const auto& gate : Planet()->TeleportGates)
        if (auto* t = gate ? gate->GetComponent<TeleportGate>() : nullptr;
            t && t->TeleportGateType == TeleportGateType::Episode)
            planetGate = t;
    ASSERT_NE(planetGate, nullptr) << "planet 1 has a way on";
    EXPECT_EQ(planetGate->EpisodeNo, 2);
    // Leaves a planet 1 position in the record, so the move is made with an old position stored.
    game.User().SetLastLandPosition({1.0f, 19.6f, 0.0f});
    GameController::Instance->LoadLevel(false, planetGate->EpisodeNo, 1, glm::vec3(0.0f));
    game.Step(1.0);
    ASSERT_NE(Planet(), nullptr);
    EXPECT_EQ(Planet()->EpisodeNo, 2);
    EXPECT_EQ(game.User().GetEpisodeNo(), 2);
    EpisodeData* saved = game.Registry().EpisodeDataController->GetEpisodeDataFromNo(2);
    ASSERT_NE(saved, nullptr) << "the second planet's progress has a record to go to";
    // Exactly the start land: nothing unlocked on planet 1 may leak into the second planet's
    // record.
    EXPECT_EQ(saved->UnlockedLands, std::vector<int>{1});
}

TEST_F(PlanetProgressionTest, AMissingPlanetIsOneLineAndTheLastPlanetThatLoadsKeepsTheRecord) {
    game.User().SetEpisodeNo(7);
    // A copy taken before the load, to compare with the list afterwards.
    const std::vector<std::string> finished = game.User().GetFinishedDungeonList();
    test::LogCapture log(LogLevel::Warning);
    GameController::Instance->LoadLevel();
    game.Step(1.0);
    ASSERT_NE(Planet(), nullptr) << log.All();
    EXPECT_EQ(Planet()->EpisodeNo, 2) << "the highest planet below it that exists";
    int lines = 0;
    // Each line that names the planet adds 1, so repeated attempts or messages would push the
    // count past one.
    for (const std::string& line : log.lines) lines += line.find("Episode7") != std::string::npos;
    EXPECT_EQ(lines, 1) << log.All();
    // The game runs planet 2 while the record still says 7: the fallback chooses what to load and
    // must not write its choice back.
    EXPECT_EQ(game.User().GetEpisodeNo(), 7) << "nothing of the record is lost";
    EXPECT_EQ(game.User().GetFinishedDungeonList(), finished);
}

}  // namespace

}  // namespace tavrill

namespace tavrill {

namespace {

// A planet level with neither lands nor dungeons puts a fresh hero on top of
// its ground sphere, and says so once.
TEST(EpisodeSpawnTest, ALevelWithoutSpawnPointsPutsTheHeroOnTopOfItsPlanet) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    GameObject* bare = GameObject::Create("BarePlanet");
    // Kept off while it is put together, so the episode does not become active before its collider
    // is set.
    bare->SetActive(false);
    auto* ground = bare->AddComponent<SphereCollider>();
    ground->SetRadius(20.0f);
    ground->SetTrigger(true);
    auto* episode = bare->AddComponent<Episode>();
    episode->EpisodeCollider = ground;
    bare->SetActive(true);
    test::LogCapture log(LogLevel::Error);
    episode->Init();
    // Stops here unless there is exactly one line, which also makes reading lines[0] valid.
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_NE(log.lines[0].find("Player spawn position is not set"), std::string::npos);
    const glm::vec3 at = GameController::Instance->SpawnManager()->InstantiatedPlayer->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    // The bare planet stands at the origin with a radius of 20, so a hero on top has x near 0 and
    // y above 20.
    EXPECT_GT(at.y, 20.0f) << "above the ground, not at the centre";
}

}  // namespace

}  // namespace tavrill

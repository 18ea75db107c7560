/*
 * Runs the game's flow through a GameHarness: start-up, state changes, loading a level and
 * restarting. Events are raised or controller methods called directly, then time is stepped
 * wherever a scene has to change. Loading and restarting replace the controllers, so those tests
 * fetch Instance again afterwards and keep an ObjectRef to see the old object go. Two tables at
 * the end check static functions that need no running game.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/SceneLoadingController.h"
#include "game/progress/UserController.h"
#include "game/ui/GameplayUI.h"
#include "game/world/BaseEpisode.h"
#include "game/world/Episode.h"
#include "game/world/SpawnManager.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

class GameFlowTest : public ::testing::Test {
protected:
    // Must stay above the harness, whose initialiser uses its path; it is then also destroyed
    // after it.
    TempDataDir dir;
    GameHarness game{dir.Path()};
};

TEST_F(GameFlowTest, StartUpOpensThePlaySceneThroughTheCurtainAndKeepsTheRegistry) {
    std::vector<std::string> scenes;
    // Subscribes before the first load, which is why this test loads the scene itself instead of
    // calling game.Start().
    auto sub = SceneManager::ActiveSceneChanged().Subscribe([&](Scene*, Scene* to) { scenes.push_back(to->Name()); });
    SceneManager::LoadScene("StarterScene");
    game.Step(0.45);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "StarterScene");  // the curtain is still fading in
    // 0.65 s in all, so the switch has to fall between 0.45 s and 0.65 s after the load.
    game.Step(0.2);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "GameplayScene");
    EXPECT_EQ(scenes, (std::vector<std::string>{"StarterScene", "GameplayScene"}));
    ASSERT_TRUE(ControllerManager::Instance);
    GameController* controller = GameController::Instance.Get();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CurrentState(), GameState::Playing);
    ASSERT_NE(controller->LevelController()->CurrentEpisode, nullptr);
    EXPECT_EQ(controller->LevelController()->CurrentEpisode->EpisodeNo, 1);
}

TEST_F(GameFlowTest, EveryStateReachesAllListenersBeforeTheNextAndNestedChangesAreAnnounced) {
    game.Start();
    GameController& controller = *GameController::Instance.Get();
    std::vector<std::string> seen;
    // The first listener answers Playing with a change to Win. The test on s keeps the nested call
    // from starting another one.
    auto first = GameController::StateChanged.Subscribe([&](GameState s, int level) {
        seen.push_back("a:" + std::string(ToString(s)) + std::to_string(level));
        if (s == GameState::Playing) controller.ChangeState(GameState::Win, 1);  // a finish while Playing is announced
    });
    auto second = GameController::StateChanged.Subscribe(
        [&](GameState s, int level) { seen.push_back("b:" + std::string(ToString(s)) + std::to_string(level)); });
    controller.ChangeState(GameState::Playing, 2);
    // The nested change runs through both listeners before the outer one goes on: a hears Playing
    // 2, then a and b hear Win 1, and only then does b hear Playing 2. A listener's last message
    // can therefore be older than the current state, which stays Win.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:Playing2", "a:Win1", "b:Win1", "b:Playing2"}));
    EXPECT_EQ(controller.CurrentState(), GameState::Win);
}

TEST_F(GameFlowTest, PauseAndDeathAndFinishDriveTheState) {
    game.Start();
    GameController& controller = *GameController::Instance.Get();
    GameplayUI::PauseLevel.Raise(true);
    EXPECT_EQ(controller.CurrentState(), GameState::Paused);
    // Raised while the game is paused: finishing leads to Win from there too.
    Episode::EpisodeFinished.Raise(7);
    EXPECT_EQ(controller.CurrentState(), GameState::Win);
    int lastLevel = -1;
    auto sub = GameController::StateChanged.Subscribe([&](GameState, int level) { lastLevel = level; });
    GameplayUI::PauseLevel.Raise(false);  // no state check: back to Playing even after a win
    EXPECT_EQ(controller.CurrentState(), GameState::Playing);
    SpawnManager::PlayerDead.Raise();
    EXPECT_EQ(controller.CurrentState(), GameState::Fail);
    // PlayerDead carries no level, so the one announced has to come from the controller.
    EXPECT_EQ(lastLevel, controller.Level);
}

TEST_F(GameFlowTest, LoadLevelRecordsTheDestinationAndReloadsThePlayScene) {
    game.Start();
    UserController& user = game.User();
    // Set before entering, to show that going into a dungeon keeps the gold while going home
    // clears it.
    user.SetDungeonGold(40);
    GameController::Instance->LoadLevel(true, 1, 3, {1, 2, 3});
    // No time has been stepped yet: the user's record changes within the call, ahead of the scene
    // reload.
    EXPECT_TRUE(user.IsInDungeon());
    EXPECT_EQ(user.GetDungeonEpisodeNo(), 3);
    EXPECT_EQ(user.GetLastLandPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(user.GetDungeonGold(), 40);

    GameController::Instance->LoadLevel();  // home: back to the saved planet, dungeon saves cleared
    EXPECT_FALSE(user.IsInDungeon());
    EXPECT_EQ(user.GetDungeonGold(), 0);
    EXPECT_EQ(user.GetDungeonEpisodeNo(), 0);
    EXPECT_EQ(user.GetDungeonNo(), 1);
    // Turns false once the old controller is destroyed, which tells a real reload from a
    // controller that merely went on.
    ObjectRef<GameController> old(GameController::Instance.Get());
    game.Step(1.2);
    EXPECT_FALSE(old);
    ASSERT_TRUE(GameController::Instance);
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Playing);
}

TEST_F(GameFlowTest, RestartRunsTheWholeStartUpAgain) {
    game.Start();
    ObjectRef<ControllerManager> first(ControllerManager::Instance.Get());
    game.User().SetGold(77);
    game.Registry().RestartGame();
    game.Step(1.5);
    EXPECT_FALSE(first);
    ASSERT_TRUE(ControllerManager::Instance);
    // The harness start was the first session and the restart counts as the second, while the gold
    // set in between survives.
    EXPECT_EQ(game.User().GetSessionCount(), 2);
    EXPECT_EQ(game.User().GetGold(), 77);  // every change was in the store already
}

}  // namespace

TEST(LevelControllerTest, LevelNames) {
    struct Case {
        bool inDungeon;
        int episode, dungeon;
        const char* name;
    };
    // Episode and dungeon numbers below 1 count as 1: -4 gives "Episode1" and dungeon 0 gives
    // "Dungeon1". Outside a dungeon the dungeon number is ignored, as with 3 and 9.
    for (const Case& c : {Case{false, 0, 1, "Episode1"}, Case{false, -4, 1, "Episode1"}, Case{false, 3, 9, "Episode3"},
                          Case{true, 2, 1, "Episode2Dungeon1"}, Case{true, 1, 0, "Episode1Dungeon1"},
                          Case{true, 12, 10, "Episode12Dungeon10"}})
        EXPECT_EQ(LevelController::LevelName(c.inDungeon, c.episode, c.dungeon), c.name);
}

TEST(ControllerManagerTest, WideScreensRenderAtThreeQuarters) {
    struct Case {
        int w, h;
        bool scaled;
        int nw, nh;
    };
    // A width of 1000 is scaled and 999 is not. Both sides are multiplied by 0.75 and the fraction
    // is dropped: 1081 x 1921 gives 810.75 x 1440.75, so 810 x 1440.
    for (const Case& c :
         {Case{1000, 2000, true, 750, 1500}, Case{999, 2000, false, 0, 0}, Case{1080, 2340, true, 810, 1755},
          Case{1081, 1921, true, 810, 1440}, Case{900, 2000, false, 0, 0}}) {
        int nw = 0, nh = 0;
        EXPECT_EQ(ControllerManager::ScaledResolution(c.w, c.h, nw, nh), c.scaled) << c.w;
        // The zeros in the unscaled rows are only fillers; the sizes are not checked there.
        if (c.scaled) {
            EXPECT_EQ(nw, c.nw);
            EXPECT_EQ(nh, c.nh);
        }
    }
}

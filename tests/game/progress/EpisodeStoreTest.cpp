/*
 * Checks when planet progress and the hero's stock reach the store, and that both survive a
 * restart. Payments and unlocked lands are written at once, while the stock waits for a quiet
 * spell, with an upper limit on the wait and a forced write on quitting or restarting. The tests
 * call the episode controller directly or raise ResourceChanged by hand, and move time on with
 * Step. The fixture starts a fresh game in a new folder for each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/serial/RecordJson.h"
#include "engine/store/PrefsStore.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/UserController.h"
#include "game/world/SpawnManager.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

class EpisodeStoreTest : public ::testing::Test {
protected:
    EpisodeStoreTest() { game.Start(); }
    EpisodeDataController& Store() { return *game.Registry().EpisodeDataController; }
    // Looked up on every call, so it also holds after Init or a restart has replaced the data.
    EpisodeData& Planet() { return *Store().GetEpisodeDataFromNo(1); }
    // The hero's wood in the user record as the store file holds it.
    int WoodOnDisk() const {
        // Reads the file itself and not the running store, so changes not yet flushed do not show.
        // Gives -1, which no stock can be, when the file or the record is missing.
        std::optional<PrefValues> disk = PrefsStore::ReadFile(dir.Path() / PrefsStore::kFileName);
        if (!disk || !disk->contains(UserController::kUserKey)) return -1;
        User user;
        static_cast<void>(ReadRecordJson(std::get<std::string>(disk->at(UserController::kUserKey)), user));
        return user.Wood;
    }

    // Declared before the game, so the folder exists when the harness opens it and outlives it at
    // the end.
    TempDataDir dir;
    GameHarness game{dir.Path()};
};

TEST_F(EpisodeStoreTest, AFreshInstallationHasPlanetOneWithItsFirstLand) {
    ASSERT_EQ(Store().Data().Episodes.size(), 1u);
    EXPECT_EQ(Planet().EpisodeNo, 1);
    EXPECT_EQ(Planet().UnlockedLands, std::vector<int>{1});
    EXPECT_EQ(Store().GetEpisodeDataFromNo(2), nullptr);
}

TEST_F(EpisodeStoreTest, PaymentsAndLandsAreSavedAndFlushedAtOnceAndSurviveARestart) {
    UnlockEventData paid{5, 0, 0, 0, 0, false};
    // Ten payments on the same event, 3 wood up to 30, must update one entry and not add ten. Each
    // has to be flushed before the next.
    for (int step = 1; step <= 10; ++step) {
        paid.PaidWood = step * 3;
        Store().OnUnlockProgress("Bridge", paid);
        EXPECT_FALSE(game.Store().HasPendingChanges());
    }
    Store().OnUnlockCompleted(paid);
    Store().OnLandUnlocked(2);
    // Unlocking the same land twice must not list it twice.
    Store().OnLandUnlocked(2);
    Store().OnSaveConversion(9, 1700000000, 40);
    ASSERT_EQ(Planet().UnlockEvents.size(), 1u);
    EXPECT_EQ(Planet().UnlockEvents[0].PaidWood, 30);
    EXPECT_TRUE(Planet().UnlockEvents[0].Unlocked);
    EXPECT_EQ(Planet().UnlockedLands, (std::vector<int>{1, 2}));

    // A copy, because the restart replaces the controller's data.
    EpisodesData before = Store().Data();
    game.Registry().RestartGame();
    game.Step(1.5);
    const EpisodeData& after = *Store().GetEpisodeDataFromNo(1);
    EXPECT_EQ(after.UnlockedLands, before.Episodes[0].UnlockedLands);
    EXPECT_EQ(after.UnlockEvents[0].PaidWood, 30);
    ASSERT_NE(Store().GetBuildingConversionData(9), nullptr);
    EXPECT_EQ(Store().GetBuildingConversionData(9)->LastInputAmount, 40);
}

TEST_F(EpisodeStoreTest, TheHeroStockReachesTheRecordOnceTwoSecondsAfterTheLastChange) {
    GameObject* hero = GameObject::Create("hero");
    auto* player = hero->AddComponent<PlayerController>();
    Store().SetPlayer(player);
    for (int i = 1; i <= 10; ++i) {
        player->PlayerInfo.Wood = i;
        // Writing to PlayerInfo tells nobody, so the event is raised by hand.
        PlayerController::ResourceChanged.Raise();
        // Changes half a second apart keep restarting the two second wait. The loop lasts 5 s, too
        // short for the limit of about 10 s to force a write.
        game.Step(0.5);
        EXPECT_EQ(game.User().GetWood(), 0) << "written before the changes stopped";
    }
    // With the last half second of the loop this makes 1.9 s since the last change, just short of
    // two; the next step makes it 2.1.
    game.Step(1.4);
    EXPECT_EQ(game.User().GetWood(), 0);
    game.Step(0.2);
    EXPECT_EQ(game.User().GetWood(), 10);
}

// No forced save helps here: a swimming hero's position is never saved, for one.
TEST_F(EpisodeStoreTest, AStockThatNeverStopsChangingIsStillWrittenAndNothingIsLostOnQuit) {
    GameObject* hero = GameObject::Create("hero");
    auto* player = hero->AddComponent<PlayerController>();
    Store().SetPlayer(player);
    int stored = 0;
    for (int i = 1; i <= 60; ++i) {  // 30 s of gathering, a change every half second
        player->PlayerInfo.Wood = i;
        PlayerController::ResourceChanged.Raise();
        game.Step(0.5);
        if (game.User().GetWood() != stored) {
            stored = game.User().GetWood();
            // A change comes every half second, so 21 of them are 10.5 s.
            EXPECT_GE(stored, i - 21) << "stored at most about 10 s behind";
            EXPECT_EQ(WoodOnDisk(), stored) << "stored but not written to disk";
        }
    }
    // At most 20 changes, or 10 s, may still be unwritten when the loop ends.
    EXPECT_GE(stored, 40);
    player->PlayerInfo.Wood = 99;
    PlayerController::ResourceChanged.Raise();
    // No time passes between the change and the quit, so the wait cannot have run out.
    game.engine.BroadcastApplicationQuit();
    EXPECT_EQ(game.User().GetWood(), 99) << "quitting stores what is pending";

    player->PlayerInfo.Wood = 120;
    PlayerController::ResourceChanged.Raise();
    game.Registry().RestartGame();
    // Shorter than the two second wait, so the 120 must have been written by the restart itself.
    game.Step(1.5);
    EXPECT_EQ(game.User().GetWood(), 120) << "a restart stores what is pending";
}

TEST_F(EpisodeStoreTest, AChangedEpisodesTextStartsThePlanetOver) {
    Store().OnLandUnlocked(3);
    std::string json = game.Store().GetString(EpisodeDataController::kEpisodesKey);
    // Still well-formed and of the same length, so only a check on the content can tell that the
    // text was changed. If the stored text did not contain "[1,3]", replace would throw.
    json.replace(json.find("[1,3]"), 5, "[1,4]");
    game.Store().SetString(EpisodeDataController::kEpisodesKey, json);
    Store().Init();
    // Neither the edited land 4 nor the earned land 3 is kept: the planet goes back to its first
    // land.
    EXPECT_EQ(Planet().UnlockedLands, std::vector<int>{1});
}

}  // namespace

/*
 * Checks the end-of-level page, the rating prompt that can come before it, and the star and level
 * chests, all in the real play scene. Each test starts its own game on a temporary data directory,
 * sets up user data or the current episode, and then shows the page, changes the game state or
 * clicks a chest. Results are read from the page's texts, the user's saved lists and the reports
 * collected by the fixture. The parameterised suites run one body over small tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/ui/ChestProgressUI.h"
#include "game/ui/EndGamePage.h"
#include "game/ui/PopupController.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonEpisode.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

// The end-of-level page on the real play scene, with a stand-in dungeon episode where one is needed.
namespace {

// Takes the first page found in the scene, so a game must be running: front() on an empty result
// is undefined.
EndGamePage& Page() { return *CollectInScene<EndGamePage>().front(); }

// Starts the game and records the level results reported after that. The callback holds this
// object's address, so it must stay where it was built.
struct EndGame : PlanetGame {
    explicit EndGame(const TempDataDir& dir) : PlanetGame(dir) {
        game.Step(0.1);
        reports = EndGamePage::LevelResultReported.Subscribe([this](int level, bool success) {
            sent.push_back({level, success});
        });
    }
    UserController& User() { return *game.Registry().UserController; }
    // The current level becomes dungeon arena `dungeonNo` of dungeon episode `dungeonEpisodeNo` of planet `episodeNo`.
    void InDungeonEpisode(int episodeNo, int dungeonEpisodeNo, int dungeonNo) {
        GameObject* object = GameObject::Create("StandInDungeonEpisode");
        // Made inactive before the components are added; the episode and arena are here to carry
        // the numbers set below.
        object->SetActive(false);
        auto* episode = object->AddComponent<DungeonEpisode>();
        episode->EpisodeNo = episodeNo;
        episode->DungeonEpisodeNo = dungeonEpisodeNo;
        episode->EpisodeType = EpisodeType::Dungeon;
        auto* arena = object->AddComponent<Dungeon>();
        arena->DungeonNo = dungeonNo;
        episode->CurrentDungeon = arena;
        // The page looks at the current episode when it is shown, so this has to happen before
        // ShowEndGamePage.
        GameController::Instance->LevelController()->CurrentEpisode = episode;
    }
    // Declared before the subscription and therefore destroyed after it, so the list the callback
    // writes to outlives the subscription.
    std::vector<std::pair<int, bool>> sent;
    Subscription reports;
};

TEST(EndGamePageTest, AFirstDungeonEpisodeWinRecordsItsKeyOnceAndSendsOneSuccessEvent) {
    TempDataDir dir;
    EndGame world(dir);
    // Three different numbers make it clear which one is used: the key "3-2" joins planet and
    // dungeon episode, and the success report carries 2, the dungeon episode. Arena 5 appears in
    // neither.
    world.InDungeonEpisode(3, 2, 5);
    Page().ShowEndGamePage(true);
    EXPECT_EQ(Page().TxtTitle->Content(), "Episode Completed");
    const auto& finished = world.User().GetFinishedDungeonList();
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "3-2"), 1);
    EXPECT_EQ(std::count(world.User().GetKeyList().begin(), world.User().GetKeyList().end(), "3-2"), 1);
    // Winning again must leave both the finished list and the reports as they were, which is why
    // the list of sent results below still has a single entry.
    Page().ShowEndGamePage(true);
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "3-2"), 1) << "a second win adds nothing";
    EXPECT_EQ(world.sent, (std::vector<std::pair<int, bool>>{{2, true}}));
}

// Unlike wins, failures are not reduced to one report: showing the page twice sends the same
// result twice.
TEST(EndGamePageTest, FailingDungeonTwoOfDungeonEpisodeThreeSendsLevelTwelveEveryTime) {
    TempDataDir dir;
    EndGame world(dir);
    world.InDungeonEpisode(1, 3, 2);
    Page().ShowEndGamePage(false);
    Page().ShowEndGamePage(false);
    EXPECT_EQ(Page().TxtTitle->Content(), "Episode Failed");
    EXPECT_EQ(world.sent, (std::vector<std::pair<int, bool>>{{12, false}, {12, false}}));
}

TEST(EndGamePageTest, FailingWaveFourOfAGoldDungeonShowsTheWaveAndItsGold) {
    TempDataDir dir;
    EndGame world(dir);
    // The event has to arrive before the page is shown. Its first number counts waves from zero,
    // so 3 is shown as wave 4; the second is the gold, shown with a plus sign.
    Page().OnDungeonGoldEvent({3, 1234}, true);
    Page().ShowEndGamePage(false);
    EXPECT_EQ(Page().TxtTitle->Content(), "You Reached Wave 4");
    EXPECT_EQ(Page().TxtGold->Content(), "+1234");
}

// The first two fields are the user's state before the win, and the last is whether the rating
// popup should take the page's place.
struct RatingCase {
    bool submitted;
    bool askedThisRun;
    bool popupShown;
};

class WinPage : public ::testing::TestWithParam<RatingCase> {};

TEST_P(WinPage, AsksForARatingFirstOnlyWhenNeverAnsweredNorAskedThisRun) {
    TempDataDir dir;
    EndGame world(dir);
    // Both flags are set before the win, because the choice between popup and page follows from
    // it.
    world.User().SetRateUsSubmitted(GetParam().submitted);
    world.User().IsRateUsRequestedCurrentSession = GetParam().askedThisRun;
    GameController::Instance->ChangeState(GameState::Win, GameController::Instance->Level);
    world.game.Step(1.9);
    EXPECT_FALSE(Page().IsShown()) << "2 s after the win";
    // Brings the total to 2.3 s, past the 2 s delay, so either the popup or the page must be up by
    // now.
    world.game.Step(0.4);
    PopupController& popups = *world.game.Registry().PopupController;
    EXPECT_EQ(popups.ActivePopupName() == "RateUsPopup", GetParam().popupShown);
    // The popup holds the page back, so exactly one of the two is showing.
    EXPECT_EQ(Page().IsShown(), !GetParam().popupShown);
}

// Each flag is tried alone, which shows that either one is enough to suppress the popup.
INSTANTIATE_TEST_SUITE_P(EndGamePageTest, WinPage,
                         ::testing::Values(RatingCase{false, false, true}, RatingCase{true, false, false},
                                           RatingCase{false, true, false}));

}  // namespace

namespace {

// Holds a star count with the button state, bar width and label it should give. The bar is 222
// wide at 1000 stars, so 999 stars give 222 x 0.999 = 221.778.
struct StarCase {
    int stars;
    bool full;
    float width;
    const char* count;
};

class StarChest : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarChest, CountsTowardsAThousand) {
    TempDataDir dir;
    EndGame world(dir);
    StarChestUI& chest = *CollectInScene<StarChestUI>().front();
    // No step follows, so the chest has to refresh as soon as the value is set.
    world.User().SetStarChest(GetParam().stars);
    EXPECT_EQ(chest.CountText->Content(), GetParam().count);
    // The two cases differ by 0.222 in width, far more than this tolerance, so a bar rounded up to
    // full at 999 would fail.
    EXPECT_NEAR(chest.FillBar->SizeDelta().x, GetParam().width, 1e-3f);
    EXPECT_EQ(chest.StarChestButton->Interactable(), GetParam().full);
    EXPECT_EQ(chest.OpenText->GetGameObject()->ActiveSelf(), GetParam().full);
}

INSTANTIATE_TEST_SUITE_P(EndGamePageTest, StarChest,
                         ::testing::Values(StarCase{1000, true, 222.0f, "1000/1000"},
                                           StarCase{999, false, 221.778f, "999/1000"}));

struct LevelCase {
    int level;
    int chest;
    const char* count;
};

class LevelChest : public ::testing::TestWithParam<LevelCase> {};

// Both cases fit a target of level + (5 - chest): level 7 with chest 2 gives 7 + 3 = 10, and level
// 10 with chest 5 gives 10 + 0 = 10. A full chest therefore stays at "10/10" and does not move on
// to 15.
TEST_P(LevelChest, CountsTheLevelTowardsTheNextFive) {
    TempDataDir dir;
    EndGame world(dir);
    LevelChestUI& chest = *CollectInScene<LevelChestUI>().front();
    world.User().SetLevel(GetParam().level);
    world.User().SetLevelChest(GetParam().chest);
    EXPECT_EQ(chest.CountText->Content(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(EndGamePageTest, LevelChest,
                         ::testing::Values(LevelCase{7, 2, "7/10"}, LevelCase{10, 5, "10/10"}));

TEST(EndGamePageTest, OpeningAFullStarChestPaysItsGoldAndStartsItAgain) {
    TempDataDir dir;
    EndGame world(dir);
    StarChestUI& chest = *CollectInScene<StarChestUI>().front();
    world.User().SetStarChest(1000);
    // Read before the click, because the reward is checked as a gain over what the user already
    // had.
    const int gold = world.User().GetGold();
    chest.StarChestButton->OnClick.Raise();
    // The reward is not one fixed amount, so the test accepts a gain from 50 to 99, both included.
    EXPECT_GE(world.User().GetGold(), gold + 50);
    EXPECT_LE(world.User().GetGold(), gold + 99);
    // Opening uses up all 1000 stars, and the label shows it without a step in between.
    EXPECT_EQ(chest.CountText->Content(), "0/1000");
}

}  // namespace

/*
 * Tests level-ups along two paths. PlayerGetPoint sends experience through the bar, whose fill
 * animation runs before the page opens, so those tests step through time; calling OnPlayerLevelUp
 * on the page skips the bar and takes effect at once, so its result can be checked without a step.
 * Choosing a card stores the power-up immediately, but the level stays paused until the page has
 * faded out. The tests read the outcome from the hero's PowerUpList, the saved user data and the
 * game state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/flow/GameResources.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"
#include "game/ui/ExperienceBarUI.h"
#include "game/ui/OpenPage.h"
#include "game/ui/PowerUpUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

// The experience bar and the level-up page on the real play scene.
namespace {

PlayerController& Hero() { return *GameController::Instance->SpawnManager()->InstantiatedPlayer; }
ExperienceBarUI& Bar() { return *CollectInScene<ExperienceBarUI>().front(); }
PowerUpUI& Page() { return *CollectInScene<PowerUpUI>().front(); }
GameState State() { return GameController::Instance->CurrentState(); }

// Keeps the order of PowerUpInfos, which lets a test treat the first few entries as taken and the
// rest as still on offer.
std::vector<PowerUpType> AllTypes() {
    std::vector<PowerUpType> all;
    for (const PowerUpInfo& info : GameResources::Instance->PowerUpInfos) all.push_back(info.Type);
    return all;
}

TEST(LevelUpPageTest, FirstLevelUpFillsEmptiesReadsLevelTwoAndOpensThePageHalfASecondLater) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.game.Step(0.1);
    ExperienceBarUI& bar = Bar();
    ASSERT_TRUE(bar.IsInitialized());
    EXPECT_EQ(bar.LevelText->Content(), "LEVEL 1");
    EXPECT_EQ(GameResources::Instance->PowerUpInfos.size(), 16u) << "every power-up has its card";

    Hero().PlayerGetPoint(7);  // 5 for level 1, 2 left over of 10
    // Half of the 0.2 s fill has passed, so the bar should be about half full; the tolerance of a
    // tenth of its width allows for frame steps.
    world.game.Step(0.1);
    EXPECT_NEAR(bar.FillWidth(), 0.5f * bar.MaxFillSize(), 0.1f * bar.MaxFillSize()) << "fills in 0.2 s";
    EXPECT_EQ(bar.LevelText->Content(), "LEVEL 1");
    // Now 0.3 s after the gain: the fill ended at 0.2 s, the text changed and the bar restarted
    // from empty towards 2/10, so it must still be below 0.2 of its width.
    world.game.Step(0.2);
    EXPECT_EQ(bar.LevelText->Content(), "LEVEL 2");
    EXPECT_LT(bar.FillWidth(), 0.2f * bar.MaxFillSize()) << "emptied, growing towards 2/10";
    EXPECT_FALSE(Page().IsOpen());
    // This reaches 0.45 s, after the bar's 0.4 s sequence but before the page's 0.5 s; the next
    // step reaches 0.55 s and finds the page open.
    world.game.Step(0.15);
    EXPECT_FALSE(bar.IsLevelUpSequencePlaying()) << "0.4 s in all";
    EXPECT_FLOAT_EQ(bar.FillWidth(), 0.0f) << "the next gain draws from zero";
    world.game.Step(0.1);
    ASSERT_TRUE(Page().IsOpen()) << "0.5 s after the level-up";
    EXPECT_EQ(Page().RibbonText->Content(), "Level 2 in this adventure");
    EXPECT_EQ(State(), GameState::Paused);
    EXPECT_EQ(OpenPage::Name(), "PowerUp");
}

// The number of cards is the smaller of three and what is lacking: 14 lacking gives 3 cards, 2
// gives 2, and 0 gives none.
struct OfferCase {
    int lacking;  // power-ups the hero does not have yet
    int cards;
};

class OffersFromWhatIsLeft : public ::testing::TestWithParam<OfferCase> {};

TEST_P(OffersFromWhatIsLeft, AreDistinctExcludeTakenOnesAndNeverLeaveTheLevelPaused) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.game.Step(0.1);
    const std::vector<PowerUpType> all = AllTypes();
    // With 16 types and 14 lacking, the first two count as taken. The subtraction is unsigned, so
    // lacking must not exceed the number of types.
    const std::size_t taken = all.size() - static_cast<std::size_t>(GetParam().lacking);
    Hero().PlayerInfo.PowerUpList.assign(all.begin(), all.begin() + static_cast<long>(taken));

    Page().OnPlayerLevelUp(&Hero(), 1, 0, 10);
    const std::vector<PowerUpType> offers = Page().Offers();
    ASSERT_EQ(static_cast<int>(offers.size()), GetParam().cards);
    EXPECT_EQ(std::set<PowerUpType>(offers.begin(), offers.end()).size(), offers.size()) << "distinct";
    for (PowerUpType offer : offers)
        EXPECT_EQ(std::count(all.begin(), all.begin() + static_cast<long>(taken), offer), 0) << "already taken";
    // With no card to offer the page must stay closed and the game playing, since a pause without
    // a card to tap could not be ended by a choice.
    EXPECT_EQ(Page().IsOpen(), GetParam().cards > 0);
    EXPECT_EQ(State(), GetParam().cards > 0 ? GameState::Paused : GameState::Playing);
}

INSTANTIATE_TEST_SUITE_P(LevelUpPageTest, OffersFromWhatIsLeft,
                         ::testing::Values(OfferCase{16, 3}, OfferCase{14, 3}, OfferCase{2, 2}, OfferCase{1, 1},
                                           OfferCase{0, 0}));

TEST(LevelUpPageTest, TwoTapsTakeExactlyOnePowerUpStoredBeforeThePageCloses) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.game.Step(0.1);
    Page().OnPlayerLevelUp(&Hero(), 1, 0, 10);
    const PowerUpType first = Page().Offers().at(0);
    // No time passes between the taps, so the page is still fading when the second and third
    // arrive. The first tap must win over both another card and a repeat of the same one.
    Page().OnPowerUp1Clicked();
    Page().OnPowerUp2Clicked();
    Page().OnPowerUp1Clicked();
    ASSERT_EQ(Hero().PlayerInfo.PowerUpList, std::vector<PowerUpType>{first});
    const std::vector<int>& saved = world.game.Registry().UserController->GetPowerupList();
    EXPECT_EQ(saved, std::vector<int>{static_cast<int>(first)}) << "saved at the tap, not after the fade";
    const std::string stored = Prefs().GetString(UserController::kUserKey);
    // The brackets are part of the searched text, so it matches a list holding exactly this one
    // value: for a value of 3, [3] is found but [3,5] is not.
    EXPECT_NE(stored.find("\"PowerupList\":[" + std::to_string(static_cast<int>(first)) + "]"), std::string::npos)
        << "in the store before the page closes";
    EXPECT_EQ(State(), GameState::Paused) << "still fading out";
    world.game.Step(0.3);
    EXPECT_FALSE(Page().IsOpen());
    EXPECT_EQ(State(), GameState::Playing);
}

TEST(LevelUpPageTest, AfterTheDungeonEpisodeFinishesALevelUpFillsTheBarAndOpensNoPage) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.game.Step(0.1);
    DungeonEpisode::DungeonEpisodeFinished.Raise(1);
    // Five points complete level 1, which would otherwise open the page after 0.5 s. Stepping a
    // whole second shows that it stays closed, not merely that it is late.
    Hero().PlayerGetPoint(5);
    world.game.Step(1.0);
    EXPECT_NEAR(Bar().FillWidth(), Bar().MaxFillSize(), 1.0f) << "stays full";
    EXPECT_FALSE(Page().IsOpen());
    EXPECT_NE(State(), GameState::Paused);
}

}  // namespace

namespace {

// Press and release each get a frame of their own, so the game sees the key go down before it
// comes up.
void Tap(tavrill::GameHarness& game, tavrill::Key key) {
    tavrill::Input::Current().InjectKeyDown(key);
    game.Step(1.0 / 60.0);
    tavrill::Input::Current().InjectKeyUp(key);
    game.Step(1.0 / 60.0);
}

TEST(LevelUpPageTest, ArrowKeysMoveBetweenTheCardsAndEnterTakesTheChosenOne) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.game.Step(0.1);
    Page().OnPlayerLevelUp(&Hero(), 1, 0, 10);
    const std::vector<PowerUpType> offers = Page().Offers();
    // Counted from the first card, the presses lead to index 1, then 2, then back to 1, which is
    // the offer Enter has to take.
    Tap(world.game, Key::Right);
    Tap(world.game, Key::Right);
    Tap(world.game, Key::Left);
    Tap(world.game, Key::Enter);
    EXPECT_EQ(Hero().PlayerInfo.PowerUpList, std::vector<PowerUpType>{offers.at(1)});
    // The page must finish fading before Escape is tried, so that the key reaches the planet and
    // not the level-up page.
    world.game.Step(0.3);
    EXPECT_EQ(State(), GameState::Playing);

    Tap(world.game, Key::Escape);  // on the planet: the pause popup
    world.game.Step(0.3);
    EXPECT_EQ(OpenPage::Name(), "PausePopup");
    EXPECT_EQ(State(), GameState::Paused);
    Tap(world.game, Key::Escape);  // answers it as its close button
    world.game.Step(0.3);
    EXPECT_EQ(OpenPage::Name(), "");
    EXPECT_EQ(State(), GameState::Playing);
}

}  // namespace

namespace {

TEST(LevelUpPageTest, WithThePowerUpPageSwitchedOffALevelUpNeitherPausesNorOpensButIsCounted) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.game.Step(0.1);
    CreativeController& creative = *CreativeController::Instance.Get();
    creative.IsActive = true;
    creative.EnableSinglePowerupPopup = false;
    creative.EnablePowerupPopup = false;
    // A direct call opens the page at once when it is allowed to, so the checks need no step. The
    // level passed in, 3, must still be remembered.
    Page().OnPlayerLevelUp(&Hero(), 3, 0, 40);
    EXPECT_FALSE(Page().IsOpen());
    EXPECT_EQ(State(), GameState::Playing);
    EXPECT_EQ(Page().PlayerLevel(), 3);
}

}  // namespace

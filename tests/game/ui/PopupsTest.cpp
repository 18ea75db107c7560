/*
 * Opens popups through the scene's PopupController, steps the game until they have faded in, and
 * then works their buttons or handlers directly. Results are read from the user data, the stored
 * preferences, the game state and the popup's own widgets. Time matters throughout: a popup opens
 * and closes over several frames, so the tests step after each change before asking which popup is
 * active. The store page and the ad SDK are replaced by a counting opener and a scripted
 * simulation, which makes their answers predictable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/RewardedAds.h"
#include "engine/platform/SdkLog.h"
#include "engine/platform/StorePage.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdvertisementController.h"
#include "game/flow/SettingsController.h"
#include "game/progress/Prefs.h"
#include "game/progress/UserController.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PiggyBankPopup.h"
#include "game/ui/PlayerSkillLevelPopup.h"
#include "game/ui/PopupController.h"
#include "game/ui/RateUsPopup.h"
#include "game/ui/SettingsPopup.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

// The popups on the real play scene, one at a time through the registry's controller.
namespace {

GameState State() { return GameController::Instance->CurrentState(); }

// Finds the component on the active popup's object, so a popup of another type is reported as a
// failure. EXPECT is used because ASSERT returns without a value, which a function returning a
// reference cannot do. Call it only once the popup has had time to open.
template <class P>
P& Active(PopupController& popups) {
    Popup* popup = popups.ActivePopup();
    EXPECT_NE(popup, nullptr);
    P* typed = popup ? popup->GetGameObject()->GetComponent<P>() : nullptr;
    EXPECT_NE(typed, nullptr);
    return *typed;
}

// Runs the scene for 0.1 s during construction, so every test body starts on a scene that has
// already had its first frames.
struct PopupGame : PlanetGame {
    explicit PopupGame(const TempDataDir& dir) : PlanetGame(dir) { game.Step(0.1); }
    PopupController& Popups() { return *game.Registry().PopupController; }
    UserController& User() { return *game.Registry().UserController; }
};

// The knob's x position is how the tests read a toggle: it sits to the right when the setting is
// on and to the left when it is off.
float KnobX(const ObjectRef<Image>& knob) { return knob->GetRectTransform()->AnchoredPosition().x; }

TEST(PopupsTest, SkillLevelShowsLevelsAndPausesUntilClosedAndPauseOpensOverItWithTheDarkKept) {
    TempDataDir dir;
    PopupGame world(dir);
    world.User().SetStrengthLevel(4);
    world.Popups().ShowPlayerSkillLevelPopup();
    world.game.Step(0.3);
    auto& skill = Active<PlayerSkillLevelPopup>(world.Popups());
    EXPECT_EQ(skill.AxeLevelText->Content(), "Lvl 1");
    EXPECT_EQ(skill.StrenghtLevelText->Content(), "Lvl 4");
    EXPECT_EQ(State(), GameState::Paused);
    // Much longer than any fade, to show that the popup does not close by itself and release the
    // pause.
    world.game.Step(5.0);
    EXPECT_EQ(State(), GameState::Paused) << "until the close button";

    world.Popups().ShowPausePopup();
    EXPECT_TRUE(skill.IsHiding()) << "the skill popup fades out first";
    // Covers both the fade-out of the skill popup and the opening of the pause popup that waits
    // for it. The dark background has to survive this change and go only when no popup is left.
    world.game.Step(0.5);
    EXPECT_EQ(world.Popups().ActivePopupName(), "PausePopup");
    EXPECT_TRUE(world.Popups().DarkImage->GetGameObject()->ActiveSelf());
    Active<PausePopup>(world.Popups()).OnCloseButtonClicked();
    world.game.Step(0.3);
    EXPECT_FALSE(world.Popups().IsPopupActive());
    EXPECT_FALSE(world.Popups().DarkImage->GetGameObject()->ActiveSelf());
    EXPECT_EQ(State(), GameState::Playing);
}

TEST(PopupsTest, MutingInThePauseSavesAtOnceAndTheSettingsShowTheSameState) {
    TempDataDir dir;
    PopupGame world(dir);
    world.Popups().ShowPausePopup();
    world.game.Step(0.3);
    auto& pause = Active<PausePopup>(world.Popups());
    // In this popup 132 means sound on and -20 means muted. The settings popup has its own
    // positions, -43.1 for off and 41.1 for on, so the numbers cannot be shared.
    EXPECT_FLOAT_EQ(KnobX(pause.SoundToggleImage), 132.0f);
    pause.SoundButton->OnClick.Raise();
    EXPECT_FLOAT_EQ(KnobX(pause.SoundToggleImage), -20.0f);
    EXPECT_TRUE(world.game.Registry().SettingsController->IsAudioMuted());
    // Read while the popup is still open, so the save is shown to come from the tap and not from
    // closing.
    EXPECT_NE(Prefs().GetString(SettingsController::kSettingsKey).find("\"IsAudioMuted\":true"), std::string::npos)
        << "in the store at once";
    pause.OnCloseButtonClicked();
    world.game.Step(0.3);

    world.Popups().ShowSettingsPopup();
    world.game.Step(0.3);
    auto& settings = Active<SettingsPopup>(world.Popups());
    EXPECT_FLOAT_EQ(KnobX(settings.SoundToggleImage), -43.1f);
    EXPECT_FLOAT_EQ(KnobX(settings.VibrationToggleImage), 41.1f);
    EXPECT_EQ(settings.NicknameText->Content(), world.User().GetNickname());
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix whatever group follows.
    EXPECT_EQ(settings.AbGroupText->Content().rfind("AB GROUP: ", 0), 0u);
}

TEST(PopupsTest, TheDeveloperLevelFieldTakesDigitsOnly) {
    TempDataDir dir;
    PopupGame world(dir);
    const int level = world.User().GetLevel();
    world.Popups().ShowSettingsPopup();
    world.game.Step(0.3);
    auto& settings = Active<SettingsPopup>(world.Popups());
    // The minus sign passes the field's filter, so a value that is no valid level can still be
    // typed; the handler below has to reject it.
    settings.InputField->Append(U"ab-c");
    EXPECT_EQ(settings.InputField->Value(), "-") << "letters are never typed";
    // These go straight to the handler, past the field's filter. "12x" matters most: a parser that
    // stops at the first letter would accept 12, and the level must stay unchanged.
    for (const char* text : {"abc", "-3", "12x", ""}) {
        settings.OnLevelChanged(text);
        EXPECT_EQ(world.User().GetLevel(), level) << text;
    }
}

struct RateCase {
    int stars;
    bool storeOpened;
};

class RateUsAnswer : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateUsAnswer, RecordsTheRatingAndOpensTheStoreFromFourStars) {
    TempDataDir dir;
    PopupGame world(dir);
    int opened = 0;
    // The opener counts the call and reports success through the comma expression, so no real
    // store page opens during the test.
    world.game.engine.Service<StorePage>().SetOpener([&](const std::string&) { return ++opened, true; });
    int completed = 0;
    world.Popups().ShowRateUsPopup([&] { ++completed; });
    world.game.Step(0.3);
    // Showing the popup is enough to set this flag, before any star is chosen.
    EXPECT_TRUE(world.User().IsRateUsRequestedCurrentSession);
    auto& rate = Active<RateUsPopup>(world.Popups());
    ASSERT_EQ(rate._rateUsStars.size(), 5u);
    ASSERT_TRUE(rate._rateUsStars[0]->StarButton);
    EXPECT_FALSE(rate._rateButton->Interactable()) << "waits for a star";
    // Stars count from one and the list from zero, so three stars press the entry at index 2.
    rate._rateUsStars[GetParam().stars - 1]->StarButton->OnClick.Raise();
    EXPECT_EQ(rate._rateValue, GetParam().stars);
    EXPECT_TRUE(rate._rateButton->Interactable());
    rate.OnRateButtonClicked();
    world.game.Step(0.3);
    EXPECT_FALSE(world.Popups().IsPopupActive());
    EXPECT_TRUE(world.User().IsRateUsSubmitted());
    EXPECT_EQ(opened > 0, GetParam().storeOpened);
    // The callback runs exactly once after the answer, whether or not the store was opened.
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(PopupsTest, RateUsAnswer, ::testing::Values(RateCase{3, false}, RateCase{5, true}));

TEST(PopupsTest, LaterLeavesTheRatingUnrecorded) {
    TempDataDir dir;
    PopupGame world(dir);
    world.Popups().ShowRateUsPopup();
    world.game.Step(0.3);
    Active<RateUsPopup>(world.Popups()).OnLaterButtonClicked();
    world.game.Step(0.3);
    // Putting the answer off still counts as having been asked in this session, but records no
    // submitted rating.
    EXPECT_FALSE(world.User().IsRateUsSubmitted());
    EXPECT_TRUE(world.User().IsRateUsRequestedCurrentSession);
}

TEST(PopupsTest, PiggyBankWarnsBelowThreeHundredAndPaysTheBankAfterAWatchedAd) {
    TempDataDir dir;
    PopupGame world(dir);
    AdSimulation simulation = SettingsService::Current().Build.ads;
    // With every request filled, the outcome depends on the script alone and not on chance.
    simulation.fillRate = 1.0;
    simulation.script = "close,reward";  // the first ad is closed early, the second watched
    RewardedAds& sdk = world.game.engine.Service<RewardedAds>();
    sdk.Configure(simulation, 1, SdkLog());
    world.game.Step(3.0);  // the SDK starts and loads its first ad
    ASSERT_TRUE(world.game.Registry().AdvertisementController->IsRewardedVideoLoaded());
    // One below the limit of 300. The claim button stays usable at this amount, and pressing it
    // shows the warning at full opacity instead of an ad.
    world.User().SetPiggyBankGold(299);
    world.Popups().ShowPiggyBankPopup();
    world.game.Step(1.5);
    auto& piggy = Active<PiggyBankPopup>(world.Popups());
    EXPECT_EQ(piggy.GoldText->Content(), "299");
    EXPECT_TRUE(piggy.ClaimButton->Interactable());
    piggy.OnClaimButtonClicked();
    EXPECT_FALSE(sdk.IsShowing()) << "no ad below 300";
    EXPECT_FLOAT_EQ(piggy._warningText->Color().a, 1.0f);

    world.User().SetPiggyBankGold(450);
    // Taken just before the claim, so the payout is checked as a difference and does not depend on
    // the gold the hero starts with.
    const int gold = world.User().GetGold();
    piggy.OnClaimButtonClicked();
    EXPECT_TRUE(sdk.IsShowing());
    // Disabled while the ad is showing, so a second claim cannot start on the same bank; it comes
    // back when the ad ends.
    EXPECT_FALSE(piggy.ClaimButton->Interactable());
    world.game.Step(5.0);  // closed early: nothing paid, and the next ad loads
    EXPECT_EQ(world.User().GetPiggyBankGold(), 450);
    EXPECT_TRUE(piggy.ClaimButton->Interactable());

    piggy.OnClaimButtonClicked();
    // The second ad is watched to its end, so the whole 450 moves to the player's gold and the
    // bank drops to 0.
    world.game.Step(5.0);
    EXPECT_EQ(world.User().GetGold(), gold + 450);
    EXPECT_EQ(world.User().GetPiggyBankGold(), 0);
}

TEST(PopupsTest, APiggyBankOfThreeHundredFillsHalfTheBar) {
    TempDataDir dir;
    PopupGame world(dir);
    world.User().SetPiggyBankGold(300);
    world.Popups().ShowPiggyBankPopup();
    world.game.Step(1.5);
    // The 300 that allows a claim is only half of the bar, so reaching the limit does not look
    // like a full bank.
    EXPECT_NEAR(Active<PiggyBankPopup>(world.Popups()).GoldFillImage->FillAmount(), 0.5f, 1e-3f);
}

}  // namespace

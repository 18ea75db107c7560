/*
 * Runs the game against simulated ad and social SDKs and checks what the player gets and what is
 * logged. The ad tests script the outcome of each ad, step the game until one has loaded, press
 * the conversion panel's button and compare event counts and gold before and after. The other
 * tests check that reminders are not duplicated when the game regains focus, and that app events
 * sent before the social SDK is ready still reach its log in order.
 */
#include <gtest/gtest.h>

#include "engine/platform/LocalNotifications.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/SdkLog.h"
#include "engine/platform/SocialSdk.h"
#include "engine/settings/SettingsService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdvertisementController.h"
#include "game/ads/RewardedAdPage.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BuildingConversion.h"
#include "game/progress/UserController.h"
#include "game/telemetry/FacebookController.h"
#include "game/telemetry/NotificationController.h"
#include "game/ui/BuildingConversionUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

// Needs a running game with a spawned player, as neither pointer is checked.
PlayerController& Hero() { return *GameController::Instance->SpawnManager()->InstantiatedPlayer; }

// A missing wood conversion is recorded as a non-fatal failure, since ASSERT macros cannot be used
// in a function that returns a value. The first conversion found is returned instead, so the scene
// must contain at least one.
BuildingConversion& WoodToGold() {
    for (BuildingConversion* building : CollectInScene<BuildingConversion>())
        if (building->Offer == OfferType::WoodToGold) return *building;
    ADD_FAILURE() << "planet 1 has no wood conversion";
    return *CollectInScene<BuildingConversion>().front();
}

// Planet 1 whose ads do, one after the other, what `script` says.
struct AdsGame {
    // Declared before the world that is built from it, so the directory is created first and
    // destroyed last.
    TempDataDir dir;
    PlanetGame world{dir};
    explicit AdsGame(const std::string& script) {
        AdSimulation simulation = SettingsService::Current().Build.ads;
        simulation.fillRate = 1.0;
        simulation.script = script;
        // Runs in the constructor, before a test takes its first step, so the script is in place
        // when the SDK starts 2 s in.
        world.game.engine.Service<RewardedAds>().Configure(simulation, 1, SdkLog());
    }
    AdvertisementController& Ads() { return *world.game.Registry().AdvertisementController; }
};

}  // namespace

// The script closes the first ad early and lets the second run to its reward, so one panel covers
// both outcomes in a single session.
TEST(RewardedOffersTest, ConversionPanelPaysOnlyForAnAdWatchedToItsReward) {
    AdsGame f("close,reward");
    BuildingConversionUI& panel = *WoodToGold().BuildingConversionUI;
    f.world.game.Step(3.0);  // the SDK starts 2 s after start-up and loads its first ad
    ASSERT_TRUE(f.Ads().IsRewardedVideoLoaded());

    // The ad half waits for the land that opens rewarded offers.
    panel.OpenUI();
    EXPECT_FALSE(panel.CanvasContentBottom->ActiveSelf());
    // The panel is opened a second time after this change, and only then is the ad half expected
    // to show.
    f.world.Planet().Lands[5]->IsUnlocked = true;
    Hero().PlayerInfo.AxeLevel = 3;
    panel.OpenUI();
    EXPECT_TRUE(panel.CanvasContentBottom->ActiveSelf());
    EXPECT_EQ(panel.RewardGold(), 150);

    // The counters are declared before the subscriptions whose handlers capture them by reference,
    // so they outlive those handlers.
    int rewarded = 0, closed = 0;
    Subscription onRewarded = f.Ads().OnRewardedAdRewarded.Subscribe([&] { ++rewarded; });
    Subscription onClosed = f.Ads().OnRewardedAdClosed.Subscribe([&] { ++closed; });
    const int gold = Hero().PlayerInfo.Gold;
    panel.OnRewardedButtonClicked();  // closed halfway
    f.world.game.Step(4.0);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Hero().PlayerInfo.Gold, gold);

    ASSERT_TRUE(f.Ads().IsRewardedVideoLoaded()) << "a new ad loads after each close";
    panel.OnRewardedButtonClicked();  // watched to the end
    f.world.game.Step(4.0);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Hero().PlayerInfo.Gold, gold + 150);
    EXPECT_EQ(f.world.game.User().GetGold(), gold + 150);

    // Counts both showings, including the one that paid nothing. Log lines without a name read as
    // an empty string and are skipped.
    int shown = 0;
    for (const auto& line : SdkLog::ReadAll(f.dir.Path() / "analytics.jsonl"))
        if (line.value("name", "") == "rewarded_BuildingConversion") ++shown;
    EXPECT_EQ(shown, 2);
}

// A failed display must neither change the gold nor leave the player without an ad: 2 s later
// another one is ready.
TEST(RewardedOffersTest, AnAdThatFailsToDisplayPaysNothingAndLoadsTheNext) {
    AdsGame f("fail");
    BuildingConversionUI& panel = *WoodToGold().BuildingConversionUI;
    f.world.game.Step(3.0);
    ASSERT_TRUE(f.Ads().IsRewardedVideoLoaded());
    int failed = 0;
    Subscription onFailed = f.Ads().OnRewardedAdFailedToDisplay.Subscribe([&] { ++failed; });
    const int gold = Hero().PlayerInfo.Gold;
    panel.OnRewardedButtonClicked();
    f.world.game.Step(2.0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Hero().PlayerInfo.Gold, gold);
    EXPECT_TRUE(f.Ads().IsRewardedVideoLoaded());
}

// Focus is gained twice with a loss in between, so reminders that merely piled up would number
// six. The delays are 1, 7 and 30 days of 86400 s each.
TEST(NotificationsTest, TwoReturnsToTheForegroundLeaveExactlyThreeReminders) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    NotificationController& notifications = *game.Registry().NotificationController;
    notifications.OnApplicationFocus(true);
    notifications.OnApplicationFocus(false);
    notifications.OnApplicationFocus(true);
    const auto& scheduled = game.engine.Service<LocalNotifications>().Scheduled();
    struct Expected {
        const char* identifier;
        double delay;
    };
    const Expected expected[] = {
        {"Day1NotificationId", 86400.0}, {"Day7NotificationId", 604800.0}, {"Day30NotificationId", 2592000.0}};
    // Stops the test on a wrong count, so the loop below cannot index past the end.
    ASSERT_EQ(scheduled.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scheduled[i].identifier, expected[i].identifier);
        EXPECT_EQ(scheduled[i].delaySeconds, expected[i].delay);
        EXPECT_EQ(scheduled[i].title, "Tavrill");
        EXPECT_EQ(scheduled[i].body, "👑 Let's conquer new planets! 👑");
        EXPECT_EQ(scheduled[i].sound, "notification.wav");
    }
    notifications.RegisterNotification();
    notifications.RegisterNotification();  // asked once a run
    EXPECT_TRUE(notifications.IsPermissionRequested());
}

// The script would grant the reward, so only the press on the close button can account for its
// absence.
TEST(RewardedOffersTest, TheAdPagesCloseButtonEndsTheAdWithoutItsReward) {
    AdsGame f("reward");
    BuildingConversionUI& panel = *WoodToGold().BuildingConversionUI;
    f.world.game.Step(3.0);
    RewardedAdPage& page = *f.Ads().GetGameObject()->GetComponent<RewardedAdPage>();
    ASSERT_TRUE(page.Page && page.CloseButton);
    EXPECT_FALSE(page.Page->ActiveSelf());
    int rewarded = 0, closed = 0;
    Subscription onRewarded = f.Ads().OnRewardedAdRewarded.Subscribe([&] { ++rewarded; });
    Subscription onClosed = f.Ads().OnRewardedAdClosed.Subscribe([&] { ++closed; });
    const int gold = Hero().PlayerInfo.Gold;
    panel.OnRewardedButtonClicked();
    f.world.game.Step(1.5);
    EXPECT_TRUE(page.Page->ActiveSelf());
    EXPECT_EQ(page.CountdownText->Content(), "Reward in 2 s");
    page.CloseButton->OnClick.Raise();
    // Checked without stepping the game, so the page has to hide during the click itself. The 4 s
    // that follow would reveal a reward arriving late.
    EXPECT_FALSE(page.Page->ActiveSelf());
    f.world.game.Step(4.0);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Hero().PlayerInfo.Gold, gold);
}

TEST(SocialEventsTest, AppEventsBeforeTheSdkIsReadyEachStartItsInitialisationAndFollowIt) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    SocialSimulation failing;
    failing.initFails = true;  // never ready, so every event waits for a new attempt
    // Configured before Start so that the start-up attempt already meets the failing SDK.
    game.engine.Service<SocialSdk>().Configure(failing, SdkLog(dir.Path() / "social-test.jsonl", BuildSettings{}));
    game.Start();
    game.Step(1.0);
    FacebookController& social = *game.Registry().FacebookController;
    social.CustomEvent("first", {});
    social.CustomEvent("second", {});
    game.Step(1.0);
    std::vector<std::string> order;
    for (const auto& line : SdkLog::ReadAll(dir.Path() / "social-test.jsonl")) {
        // Joins event and name, as in "appEvent:first"; a line without a name keeps the bare
        // event, as in "initialize".
        std::string entry = line.value("event", "");
        if (line.contains("name")) entry.append(":").append(line.value("name", ""));
        order.push_back(entry);
    }
    // The start-up attempt, then one for each event, each event logged after the answer.
    const std::vector<std::string> tail = {"initialize", "initialize", "initialized", "appEvent:first",
                                           "appEvent:second"};
    // Guards the end() - 5 below. Only the last five entries are compared, so whatever start-up
    // logged before them does not matter.
    ASSERT_GE(order.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(order.end() - 5, order.end()), tail);
}

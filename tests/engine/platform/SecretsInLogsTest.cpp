/*
 * Feeds the build's secrets into the platform services and then searches the logs they wrote for
 * any of them. The calls cover normal use, where a key is a proper argument, and misuse, where a
 * secret turns up in event data, names or free text. The search runs last, once stepping the
 * engine has let the delayed answers reach the logs as well.
 */
#include <fstream>
#include <sstream>

#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/SocialSdk.h"
#include "engine/platform/StorePage.h"

#include "PlatformFixture.h"

namespace tavrill {
namespace {

class SecretsInLogsTest : public PlatformFixture {};

// Every stand-in is driven through its calls, including a careless caller that
// passes a secret as event data; no file in the data folder may contain one.
TEST_F(SecretsInLogsTest, NoStandInWritesABuildSecret) {
    // A certain fill lets Show further down reach the display, revenue and reward log lines.
    settings.ads.fillRate = 1.0;
    Install();
    auto& ads = engine->Service<RewardedAds>();
    auto& analytics = engine->Service<Analytics>();
    auto& social = engine->Service<SocialSdk>();
    auto& notifications = engine->Service<LocalNotifications>();
    ads.Initialize(settings.adSdkKey);
    analytics.CheckDependencies();
    social.Initialize(settings.socialAppId);
    engine->Step(1.0);
    ads.Load(settings.adUnitId);
    engine->Step(settings.ads.loadLatency + 0.05);
    ads.Show("revive");
    engine->Step(settings.ads.showDuration + 0.05);
    // The secret is only part of the value here, so matching whole strings would miss it.
    analytics.LogEvent({"server", {}, {}, {{"url", settings.analyticsBaseUrl.Reveal() + "/events"}}});
    analytics.SetUserProperty("game", settings.storeUrl.Reveal());
    analytics.LogCrashReport("salt " + settings.digestSalt.Reveal() + " prefix " + settings.signingPrefix.Reveal());
    // Here the event name itself is a secret, as well as a parameter value.
    social.LogAppEvent(settings.legacyPassPhrase.Reveal(), {{"k", settings.digestPrefix.Reveal()}});
    notifications.Schedule({"id", settings.adSdkKey.Reveal(), "body", "", 10, 0});
    notifications.RequestPermission(NotificationAlert, {});
    engine->Step(1.0);
    engine->Service<Haptics>().Vibrate();
    engine->Service<StorePage>().SetOpener([](const std::string&) { return true; });
    engine->Service<StorePage>().Open();

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        if (entry.path().extension() != ".jsonl") continue;
        ++files;
        std::stringstream text;
        text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
        EXPECT_FALSE(text.str().empty()) << entry.path().filename();
        // Searches the raw text and not parsed fields, so a secret in a key or a nested value is
        // caught too.
        for (const Secret* secret : settings.Secrets())
            EXPECT_EQ(text.str().find(secret->Reveal()), std::string::npos) << entry.path().filename();
    }
    // One log for each of the six services driven above; one that logged nothing would pass the
    // search but fail this count.
    EXPECT_EQ(files, 6);
    EXPECT_NE(EventsIn("analytics.jsonl").size(), 0u);
    auto crash = SdkLog::ReadAll(dataFolder / "analytics.jsonl");
    // The crash report was the last analytics call, so its line is at the back. Each secret is
    // replaced on its own and the words around it stay readable.
    EXPECT_EQ(crash.back()["line"], std::string("salt ") + SdkLog::kRedacted + " prefix " + SdkLog::kRedacted);
}

}  // namespace
}  // namespace tavrill

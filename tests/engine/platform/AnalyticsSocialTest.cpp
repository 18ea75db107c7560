/*
 * Checks how the analytics and social services treat calls made before they are ready, by reading
 * back the log files they write. Analytics holds early reports and, once its dependency check
 * answers, sends them in order or drops them. The social service keeps nothing back: a call made
 * before initialisation is logged as not sent. Both answers arrive only after a latency taken from
 * the settings, so the tests step the engine past it.
 */
#include "engine/platform/Analytics.h"
#include "engine/platform/SocialSdk.h"

#include "PlatformFixture.h"

namespace tavrill {
namespace {

using Calls = std::vector<std::string>;

class AnalyticsTest : public PlatformFixture {
protected:
    // The setting has to be written before Install, which comes before the service is fetched.
    Analytics& InstallAnalytics(bool available) {
        settings.analytics.available = available;
        Install();
        return engine->Service<Analytics>();
    }
    // Makes four reports of three kinds: two events, a user property and a crash line. The held
    // count and the log order below depend on this.
    void ReportSession(Analytics& analytics) {
        analytics.LogEvent("level_start");
        analytics.LogEvent({"purchase", "USD", 1.99, {{"item", std::string("bow")}, {"count", std::int64_t{2}}}});
        analytics.SetUserProperty("episode", "2");
        analytics.LogCrashReport("EnemySpawner: no spawn point");
    }
};

TEST_F(AnalyticsTest, HoldsReportsUntilDependenciesAreAvailableThenSendsThemInOrder) {
    auto& analytics = InstallAnalytics(true);
    std::optional<bool> checked;
    auto sub = analytics.DependenciesChecked.Subscribe([&](bool available) { checked = available; });
    analytics.CheckDependencies();
    ReportSession(analytics);
    EXPECT_EQ(analytics.HeldCount(), 4u);
    // A single frame does not reach checkLatency, so no answer may have come yet.
    engine->StepFrames(1);
    EXPECT_FALSE(checked.has_value());
    engine->Step(settings.analytics.checkLatency + 0.05);
    ASSERT_EQ(checked, std::optional<bool>(true));
    EXPECT_TRUE(analytics.IsAvailable());
    analytics.LogEvent("level_end");

    // The held reports follow the dependenciesChecked entry, which puts level_start at index 2,
    // the purchase at 3 and the crash line at 5.
    EXPECT_EQ(EventsIn("analytics.jsonl"), (Calls{"checkDependencies", "dependenciesChecked", "logEvent", "logEvent",
                                                  "userProperty", "crashLog", "logEvent"}));
    auto lines = SdkLog::ReadAll(dataFolder / "analytics.jsonl");
    const auto& purchase = lines[3];
    EXPECT_EQ(purchase["name"], "purchase");
    EXPECT_EQ(purchase["currency"], "USD");
    EXPECT_DOUBLE_EQ(purchase["value"].get<double>(), 1.99);
    EXPECT_EQ(purchase["params"]["item"], "bow");
    EXPECT_EQ(purchase["params"]["count"], 2);
    EXPECT_FALSE(lines[2].contains("currency"));
    EXPECT_EQ(lines[5]["line"], "EnemySpawner: no spawn point");
}

TEST_F(AnalyticsTest, UnavailableDependenciesDropEverything) {
    auto& analytics = InstallAnalytics(false);
    analytics.CheckDependencies();
    ReportSession(analytics);
    engine->Step(settings.analytics.checkLatency + 0.05);
    analytics.LogEvent("level_end");
    EXPECT_FALSE(analytics.IsAvailable());
    EXPECT_EQ(analytics.HeldCount(), 0u);
    // Five reports were made, yet the log gains a single dropped entry and no logEvent.
    EXPECT_EQ(EventsIn("analytics.jsonl"), (Calls{"checkDependencies", "dependenciesChecked", "dropped"}));
}

class SocialSdkTest : public PlatformFixture {};

TEST_F(SocialSdkTest, InitialisationMayFailAndGatesWhatIsSent) {
    struct Case {
        const char* name;
        bool initFails;
        bool hasAppId;
        bool expectInitialized;
    };
    for (const Case& c : {Case{"ok", false, true, true}, Case{"knob fails", true, true, false},
                          Case{"no app id", false, false, false}}) {
        SCOPED_TRACE(c.name);
        settings.social.initFails = c.initFails;
        // The id is cleared here and not put back by later passes, so the case without one has to
        // stay last.
        if (!c.hasAppId) settings.socialAppId = Secret();
        Install();
        auto& social = engine->Service<SocialSdk>();
        std::optional<bool> answer;
        auto sub = social.Initialized.Subscribe([&](bool ok) { answer = ok; });
        social.Initialize(settings.socialAppId);
        social.ActivateApp();  // too early: never sent
        engine->Step(settings.social.initLatency + 0.05);
        EXPECT_EQ(answer, std::optional<bool>(c.expectInitialized));
        EXPECT_EQ(social.IsInitialized(), c.expectInitialized);
        social.ActivateApp();
        social.LogAppEvent("level_achieved", {{"level", std::int64_t{3}}});

        auto lines = SdkLog::ReadAll(dataFolder / "social.jsonl");
        ASSERT_GE(lines.size(), 5u);
        // Counting from the end keeps the indices valid whatever earlier passes wrote to the file.
        // Entry 1 is the early ActivateApp, 3 the later one and 4 the app event.
        const auto last = lines.end() - 5;
        EXPECT_EQ(last[1]["event"], "activateApp");
        EXPECT_EQ(last[1]["sent"], false);
        // Refused calls are logged as well, so the sent flag tells the cases apart, not the number
        // of entries.
        EXPECT_EQ(last[3]["sent"], c.expectInitialized);
        EXPECT_EQ(last[4]["params"]["level"], 3);
        EXPECT_EQ(last[4]["sent"], c.expectInitialized);
    }
}

}  // namespace
}  // namespace tavrill

/*
 * Takes the rewarded ads service through initialise, load and show and checks which callbacks
 * answer and in what order. A recorder subscribes before the first call and turns events into
 * strings, so a single vector comparison covers order, omissions and error codes. Answers arrive
 * while the engine steps and not inside the call, so a test makes a call, steps past the latency
 * taken from the settings, and then looks.
 */
#include "engine/platform/RewardedAds.h"

#include "PlatformFixture.h"

namespace tavrill {
namespace {

// Records the callbacks in order as "name" or "name:code".
class AdsRecorder {
public:
    // The lambdas capture `this`, so a recorder must stay at one address while events can still
    // fire. It is a local in the tests, declared after the install, and so goes away before the
    // engine it listens to.
    explicit AdsRecorder(RewardedAds& ads) {
        _subs.push_back(ads.Initialized.Subscribe([this](bool ok) { Add(ok ? "initialized" : "initFailed"); }));
        _subs.push_back(ads.Loaded.Subscribe([this] { Add("loaded"); }));
        _subs.push_back(ads.LoadFailed.Subscribe([this](AdError e) { Add("loadFailed", e); }));
        _subs.push_back(ads.Displayed.Subscribe([this] { Add("displayed"); }));
        _subs.push_back(ads.DisplayFailed.Subscribe([this](AdError e) { Add("displayFailed", e); }));
        _subs.push_back(ads.RevenuePaid.Subscribe([this](double usd) {
            revenueUsd += usd;
            Add("revenue");
        }));
        _subs.push_back(ads.RewardReceived.Subscribe([this](const AdReward&) { Add("reward"); }));
        _subs.push_back(ads.Hidden.Subscribe([this] { Add("hidden"); }));
    }
    std::vector<std::string> calls;
    double revenueUsd = 0.0;

private:
    void Add(std::string name) { calls.push_back(std::move(name)); }
    // Puts the numeric value of the error after the name, for example "loadFailed:204".
    void Add(const char* name, AdError e) { calls.push_back(std::string(name) + ":" + std::to_string(int(e))); }
    std::vector<Subscription> _subs;
};

using Calls = std::vector<std::string>;

class RewardedAdsTest : public PlatformFixture {
protected:
    RewardedAds& InstallAds() {
        Install();
        return engine->Service<RewardedAds>();
    }
};

TEST_F(RewardedAdsTest, FillNoFillAndDisplayFailureFollowTheKnobs) {
    struct Case {
        const char* name;
        double fillRate;
        double displayFailRate;
        Calls expected;
    };
    // Rates of exactly 0 or 1 leave nothing to chance, so each row has one possible sequence.
    const std::vector<Case> cases = {
        {"filled", 1.0, 0.0, {"initialized", "loaded", "displayed", "revenue", "reward", "hidden"}},
        {"no fill", 0.0, 0.0, {"initialized", "loadFailed:204"}},
        {"display failure", 1.0, 1.0, {"initialized", "loaded", "displayFailed:-4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.ads.fillRate = c.fillRate;
        settings.ads.displayFailRate = c.displayFailRate;
        auto& ads = InstallAds();
        AdsRecorder recorder(ads);
        ads.Initialize(settings.adSdkKey);
        // Each stage must finish before the next call, because loading before initialisation
        // fails; the extra 0.05 s carries the step past the deadline.
        engine->Step(settings.ads.initLatency + 0.05);
        ads.Load(settings.adUnitId);
        engine->Step(settings.ads.loadLatency + 0.05);
        // In the no-fill case an unguarded Show would add a displayFailed entry of its own.
        if (ads.IsReady()) ads.Show("doubleCoins");
        engine->Step(settings.ads.showDuration + 0.05);
        EXPECT_EQ(recorder.calls, c.expected);
        // Holds for all three rows: an ad is used up by being shown, and also by failing to
        // display.
        EXPECT_FALSE(ads.IsReady());
        EXPECT_FALSE(ads.IsShowing());
        // Only the filled row has six entries, so the size picks out the case that earns revenue.
        EXPECT_DOUBLE_EQ(recorder.revenueUsd, c.expected.size() == 6 ? settings.ads.revenueUsd : 0.0);
    }
}

TEST_F(RewardedAdsTest, AnswersWaitForTheirLatencyOnGameTime) {
    settings.ads.initLatency = 0.0;
    settings.ads.fillRate = 1.0;
    settings.ads.loadLatency = 2.0;
    settings.ads.showDuration = 5.0;
    auto& ads = InstallAds();
    AdsRecorder recorder(ads);

    ads.Initialize(settings.adSdkKey);
    // Even a latency of zero defers the answer to the next frame, so callers are not re-entered
    // from their own call.
    EXPECT_TRUE(recorder.calls.empty()) << "answered inside the call";
    engine->StepFrames(1);
    EXPECT_EQ(recorder.calls, Calls{"initialized"});

    ads.Load(settings.adUnitId);
    // Loading takes 2.0 s: 1.9 s is too early, 2.1 s is enough.
    engine->Step(1.9);
    EXPECT_FALSE(ads.IsReady());
    engine->Step(0.2);
    EXPECT_TRUE(ads.IsReady());

    ads.Show("chest");
    engine->StepFrames(1);
    EXPECT_TRUE(ads.IsShowing());
    // The ad lasts 5.0 s. One frame plus 4.9 s falls short, so revenue is the latest event; the
    // reward and the hide come within the next 0.2 s.
    engine->Step(4.9);
    EXPECT_EQ(recorder.calls.back(), "revenue");
    engine->Step(0.2);
    EXPECT_EQ(recorder.calls.back(), "hidden");
    // The log interleaves the calls made with the answers given, while the recorder sees answers
    // only.
    EXPECT_EQ(EventsIn("ads.jsonl"), (Calls{"initialize", "initialized", "load", "loaded", "show", "displayed",
                                            "revenuePaid", "rewardReceived", "hidden"}));
}

TEST_F(RewardedAdsTest, MisuseFailsThroughTheCallbacks) {
    auto& ads = InstallAds();
    AdsRecorder recorder(ads);
    ads.Load(settings.adUnitId);  // before initialisation
    ads.Show("chest");            // nothing loaded
    // One frame is enough here: these errors do not wait for the load or show latency.
    engine->StepFrames(1);
    EXPECT_EQ(recorder.calls, (Calls{"loadFailed:-1", "displayFailed:-3"}));

    recorder.calls.clear();
    ads.Initialize(settings.adSdkKey);
    engine->Step(settings.ads.initLatency + 0.05);
    ads.Load(Secret());
    engine->StepFrames(1);
    EXPECT_EQ(recorder.calls, (Calls{"initialized", "loadFailed:-2"}));
}

TEST_F(RewardedAdsTest, MissingSdkKeyFailsInitialisation) {
    settings.adSdkKey = Secret();
    auto& ads = InstallAds();
    AdsRecorder recorder(ads);
    ads.Initialize(settings.adSdkKey);
    engine->Step(settings.ads.initLatency + 0.05);
    // Failure uses the same Initialized event, carrying false, so a listener needs no second
    // subscription.
    EXPECT_EQ(recorder.calls, Calls{"initFailed"});
    EXPECT_FALSE(ads.IsInitialized());
}

}  // namespace
}  // namespace tavrill

/*
 * Checks which analytics events the game sends, under which names and how often. AnalyticsFixture
 * boots the game, places the clock relative to the player's registration and reads the events back
 * from two log files in the data folder, one for the analytics SDK and one for the social SDK.
 * Sent() returns what was added since its last call, so a test calls it once to drop the start-up
 * events, then acts, steps a frame and calls it again.
 */
#include <gtest/gtest.h>

#include <locale>

#include "engine/platform/SdkLog.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"
#include "game/telemetry/AnalyticsController.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

// The game up to the point where the analytics SDK has answered "available".
struct AnalyticsFixture {
    // Declared before the game because members are destroyed in reverse order: the game closes
    // first and the folder is removed after it.
    TempDataDir dir;
    GameHarness game{dir.Path()};
    AnalyticsFixture() {
        game.Start();
        game.Step(2.0);
    }
    // The overridden clock is global and would otherwise carry over into the next test.
    ~AnalyticsFixture() { Util::OverrideNow(std::nullopt); }
    AnalyticsController& Analytics() { return *game.Registry().AnalyticsController; }
    UserController& User() { return game.User(); }
    // Days after the player registered.
    void LiveDaysAfterRegistering(double days) {
        // Half a day gives 43200 s after registration; a fraction of a second is cut off.
        Util::OverrideNow(User().GetRegisterTime() + static_cast<std::int64_t>(days * 86400.0));
    }
    std::vector<std::string> Names(const char* file, const char* event) const {
        std::vector<std::string> names;
        // Reads the whole file again on each call; a line without an "event" field does not match.
        for (const auto& line : SdkLog::ReadAll(dir.Path() / file))
            if (line.value("event", "") == event) names.push_back(line.value("name", ""));
        return names;
    }
    // The events sent since the last call, to both sinks: the analytics SDK's and the social SDK's.
    std::pair<std::vector<std::string>, std::vector<std::string>> Sent() {
        auto analytics = Names("analytics.jsonl", "logEvent");
        auto social = Names("social.jsonl", "appEvent");
        // The earlier counts serve as start offsets: with 3 names seen and 5 in the file now, the
        // last two are new. This relies on the logs growing at the end and not being cleared.
        std::pair<std::vector<std::string>, std::vector<std::string>> fresh{
            {analytics.begin() + static_cast<long>(_seenAnalytics), analytics.end()},
            {social.begin() + static_cast<long>(_seenSocial), social.end()}};
        _seenAnalytics = analytics.size();
        _seenSocial = social.size();
        return fresh;
    }

private:
    std::size_t _seenAnalytics = 0;
    std::size_t _seenSocial = 0;
};

using Names = std::vector<std::string>;

// A decimal comma, as in German or Turkish, without needing the locale installed.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

}  // namespace

TEST(AnalyticsEventsTest, NamesAndAmountsAreWrittenAsTheDashboardsExpect) {
    // Three digits are a minimum, not a limit: longer numbers stay whole.
    EXPECT_EQ(AnalyticsController::Padded(7), "007");
    EXPECT_EQ(AnalyticsController::Padded(1234), "1234");
    for (auto [threshold, text] : {std::pair{0.75, "0.75"}, {1.0, "1"}, {0.5, "0.5"}, {1.25, "1.25"}, {0.2, "0.2"}})
        EXPECT_EQ(AnalyticsController::ThresholdText(threshold), text);
    // The locale takes ownership of the facet and deletes it. The global locale affects number
    // formatting in the whole process, so it is put back right after the check.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(AnalyticsController::ThresholdText(0.75), "0,75");
    std::locale::global(previous);
    // Whole cents, each counted once, however the sum is stored in binary.
    for (auto [usd, cents] : {std::pair{0.29, 29}, {0.57, 57}, {0.034, 3}, {0.0099999, 0}, {1.0, 100}, {-0.01, 0}})
        EXPECT_EQ(AnalyticsController::WholeCents(usd), cents) << usd;
}

TEST(AnalyticsEventsTest, WonLevelMilestonesFollowTheDayWindows) {
    AnalyticsFixture f;
    struct Case {
        double days;  // since registering
        int level;
        Names expected;
    };
    // The D7 window includes the first day, so level 40 after half a day sends both names and
    // after two days just D7LVL40. Level 10 has a first-day milestone alone, and level 11 shows
    // that a milestone needs the exact level, not one at or above it.
    const Case cases[] = {
        {0.5, 40, {"D0LVL40", "D7LVL40"}},
        {2.0, 40, {"D7LVL40"}},
        {2.0, 10, {}},
        {0.1, 10, {"D0LVL10"}},
        {6.9, 75, {"D7LVL75"}},
        {8.0, 75, {}},
        {0.1, 11, {}},
    };
    f.Sent();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.days) + " days, level " + std::to_string(c.level));
        f.LiveDaysAfterRegistering(c.days);
        GameController::StateChanged.Raise(GameState::Win, c.level);
        f.game.Step(0.1);
        auto [analytics, social] = f.Sent();
        EXPECT_EQ(analytics, c.expected);
        EXPECT_EQ(social, c.expected);
    }
    GameController::StateChanged.Raise(GameState::Fail, 40);  // only wins count
    f.game.Step(0.1);
    EXPECT_TRUE(f.Sent().first.empty());
}

TEST(AnalyticsEventsTest, RevenueCrossesEveryThresholdOfOnePaymentInOrder) {
    AnalyticsFixture f;
    f.LiveDaysAfterRegistering(0.5);
    // Sets up a player who has paid 18 cents, all of them reported already.
    f.User().SetAdRevenue(0.18);
    f.User().SetAdRevenueEventCount(18);
    f.User().SetTotalRevenue(0.18);
    f.Sent();
    f.Analytics().HandleAdRevenuePaid(0.37);
    f.game.Step(0.1);
    auto [analytics, social] = f.Sent();
    // The payment lifts both sums from 0.18 to 0.18 + 0.37 = 0.55. That passes 0.2, 0.3 and 0.5 in
    // the first-day ad set, 0.4 in the seven-day set and 0.5 in the total set, and the sets are
    // sent in this order.
    const Names thresholds = {"D0AD0_2", "D0AD0_3", "D0AD0_5", "D7AD0_4", "D0TOT0_5"};
    EXPECT_EQ(social, thresholds);
    // Stops the test here if nothing was sent, as front() on an empty vector is undefined.
    ASSERT_GE(analytics.size(), 1u);
    EXPECT_EQ(analytics.front(), "f_revenue");
    // The 18 cents of 0.18 were reported before; this payment adds its own 37.
    EXPECT_EQ(f.User().GetAdRevenueEventCount(), 55);
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "v_revenue"), 37);
    // The threshold names close the list, after f_revenue and the 37 cent events.
    EXPECT_EQ(Names(analytics.end() - 5, analytics.end()), thresholds);

    // Outside both windows nothing but the revenue itself goes out.
    f.LiveDaysAfterRegistering(9);
    f.Analytics().HandleAdRevenuePaid(5.0);
    f.game.Step(0.1);
    // The social log is the one to look at, because f_revenue and v_revenue go to analytics alone.
    EXPECT_TRUE(f.Sent().second.empty());
}

TEST(AnalyticsEventsTest, EveryWholeCentIsReportedExactlyOnce) {
    struct Case {
        std::vector<double> payments;
        int cents;
    };
    // These amounts do not sit exactly in binary: 0.29 * 100 comes out just below 29, and a
    // thousand times 0.01 does not add up to exactly 10. Three payments of half a cent make 1.5
    // cents, of which one whole cent is reported.
    const Case cases[] = {
        {{0.29}, 29}, {{0.57}, 57}, {{0.034}, 3}, {std::vector<double>(1000, 0.01), 1000}, {{0.005, 0.005, 0.005}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        // A new game for each case, so the count of reported cents starts from zero.
        AnalyticsFixture f;
        f.Sent();
        for (double usd : c.payments) f.Analytics().HandleAdRevenuePaid(usd);
        f.game.Step(0.1);
        const auto analytics = f.Sent().first;
        EXPECT_EQ(f.User().GetAdRevenueEventCount(), c.cents);
        EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "v_revenue"), c.cents);
    }
}

TEST(AnalyticsEventsTest, GameEventsAreNamedWithTheVersionAndPaddedNumbers) {
    AnalyticsFixture f;
    f.Sent();
    f.Analytics().SendDungeonEvent(1, 2, 3);
    f.Analytics().SendUnlockEvent(1, 14);
    f.Analytics().SendSkillEvent("WoodCutting", 2);
    f.Analytics().SendLevelFailEvent(8);
    f.Analytics().SendLevelSuccessEvent(2);
    f.Analytics().SendStringEvent("rewarded_PiggyBank");
    f.game.Step(0.1);
    auto [analytics, social] = f.Sent();
    // Version 12 becomes V012, and the numbers of SendDungeonEvent(1, 2, 3) become E001, DE002 and
    // D003 in argument order.
    const Names named = {"V012_E001_DE002_D003", "V012_UE_014", "V012_SE_WoodCutting_L002", "V012_LF008", "V012_LS002"};
    Names expected = named;
    expected.push_back("rewarded_PiggyBank");
    EXPECT_EQ(analytics, expected);
    EXPECT_EQ(social, named);  // the rewarded string event goes to analytics alone
}

TEST(AnalyticsEventsTest, HeartbeatsCountPlayMinutesAndRewardedAdsCountWatches) {
    AnalyticsFixture f;
    f.LiveDaysAfterRegistering(0.5);
    f.Sent();
    Names sent;
    // Beats 59, 60 and 61 stand for 29.5, 30 and 30.5 minutes, which all round to 30, while beat
    // 58 is 29. The suffix after @ records the beat on which a name was sent.
    for (int count = 1; count <= 61; ++count) {
        f.Analytics().HandleTimeEvent();
        for (const auto& name : f.Sent().second) sent.push_back(name + "@" + std::to_string(count));
    }
    // Half a minute a heartbeat, rounded to even: each milestone on three heartbeats.
    EXPECT_EQ(sent, (Names{"D0PT30@59", "D0PT30@60", "D0PT30@61"}));
    EXPECT_EQ(f.User().GetTimeEventCount(), 61);
    sent.clear();
    // Ten watches reach the milestones at 5 and 10 and show that those between send nothing.
    for (int watched = 1; watched <= 10; ++watched) {
        f.Analytics().HandleRewarded();
        for (const auto& name : f.Sent().second) sent.push_back(name);
    }
    EXPECT_EQ(sent, (Names{"D0RV5", "D0RV10"}));
}

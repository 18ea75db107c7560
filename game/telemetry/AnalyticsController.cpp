/*
 * Turns play time, wins, rewarded ads, ad revenue and dungeon progress into named analytics
 * events. Awake listens for the tracking signal, which leads through a delay and a dependency
 * check to a usable SDK, while Start finds the other controllers and subscribes the handlers. The
 * handlers update counters kept in the UserController record, then compare them with milestone
 * tables for the D0 and D7 windows. Milestone and dungeon events pass through SendGated, which
 * leaves out the SDK until it is available but still tells the Facebook controller.
 */
#include "game/telemetry/AnalyticsController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "game/ads/AdvertisementController.h"
#include "game/flow/ConfigController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/telemetry/FacebookController.h"
#include "game/telemetry/QuenloAnalyticsController.h"

namespace tavrill {
namespace {

Analytics& Sdk() { return Engine::Current().Service<Analytics>(); }

bool Contains(const std::vector<int>& table, int value) {
    return std::find(table.begin(), table.end(), value) != table.end();
}

// Version 12 gives "V012". The tag opens the dungeon, unlock, skill and level event names, so
// results from different versions stay apart.
std::string VersionTag() {
    std::string tag = "V";
    tag += AnalyticsController::Padded(ConfigController::VERSION);
    return tag;
}

constexpr double kCent = 0.01;

}  // namespace

// Pads with zeros to three digits so names sort in number order: 7 becomes "007", while 1234 keeps
// its four digits. Sixteen characters hold any 32-bit int with its sign and terminator.
std::string AnalyticsController::Padded(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", number);
    return text;
}

// Works in whole hundredths to avoid floating-point tails and drops trailing zeros: 2.0 gives "2",
// 0.5 gives "0.5" and 0.05 gives "0.05". The separator comes from the global locale, so it may be
// a comma.
std::string AnalyticsController::ThresholdText(double threshold) {
    const long long hundredths = std::llround(threshold * 100.0);
    const char separator = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    std::string text = std::to_string(hundredths / 100);
    const long long fraction = hundredths % 100;
    if (fraction == 0) return text;
    text += separator;
    if (fraction % 10 == 0) return text + std::to_string(fraction / 10);
    // Without this zero, 5 hundredths would read as 0.5 instead of 0.05.
    if (fraction < 10) text += '0';
    return text + std::to_string(fraction);
}

int AnalyticsController::WholeCents(double pendingUsd) {
    // Rounded to a tenth of a micro-dollar first: 0.29 is stored as 0.28999...,
    // which a plain truncation of pending / 0.01 would count as 28 cents.
    const long long tenthsOfMicroDollars = std::llround(pendingUsd * 1e7);
    // One cent is 100000 of these units, so 0.037 dollars becomes 370000 and yields 3. Zero or
    // negative amounts yield 0, which keeps the caller's loop and counter from going backwards.
    return tenthsOfMicroDollars <= 0 ? 0 : static_cast<int>(tenthsOfMicroDollars / 100000);
}

// TrackingEnabled is static, so this subscription needs no controller lookup and can be made
// before Start.
void AnalyticsController::Awake() {
    _trackingEnabled =
        AdvertisementController::TrackingEnabled.Subscribe([this](bool enabled) { HandleTrackingEnabled(enabled); });
}

void AnalyticsController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _facebookController = registry->FacebookController;
        _userController = registry->UserController;
        _configController = registry->ConfigController;
        _advertisementController = registry->AdvertisementController;
    }
    // Dropping old subscriptions first keeps a repeated Start from handling each event twice.
    _subscriptions.clear();
    if (AdvertisementController* ads = _advertisementController.Get()) {
        _subscriptions.push_back(
            ads->OnAdRevenuePaidEvent.Subscribe([this](double revenue) { HandleAdRevenuePaid(revenue); }));
        _subscriptions.push_back(ads->OnRewardedAdRewarded.Subscribe([this] { HandleRewarded(); }));
    }
    _subscriptions.push_back(QuenloAnalyticsController::TimeEvent.Subscribe([this] { HandleTimeEvent(); }));
    _subscriptions.push_back(GameController::StateChanged.Subscribe(
        [this](GameState state, int level) { HandleStateChanged(state, level); }));
}

// The handlers capture this, so their subscriptions must be gone before the component is.
void AnalyticsController::OnDestroy() {
    _subscriptions.clear();
    _trackingEnabled = {};
    _dependenciesChecked = {};
}

void AnalyticsController::HandleTrackingEnabled(bool) {
    // Repeated signals must not launch a second start-up routine. After a failed dependency check
    // both flags are false again, so a later signal can retry.
    if (_isSdkStarting || _isSdkAvailable) return;
    _isSdkStarting = true;
    StartRoutine(StartSdk());
}

Routine AnalyticsController::StartSdk() {
    co_await WaitForSeconds{static_cast<float>(kSdkStartDelay)};
    // Subscribe before asking for the check, or an answer given at once would be missed.
    _dependenciesChecked = Sdk().DependenciesChecked.Subscribe([this](bool available) {
        _dependenciesChecked = {};
        HandleDependenciesChecked(available);
    });
    Sdk().CheckDependencies();
}

void AnalyticsController::HandleDependenciesChecked(bool available) {
    _isSdkStarting = false;
    _isSdkAvailable = available;
    if (!available) {
        Log::Info("Analytics dependencies are not available: Unavailable");
        return;
    }
    UserController* user = _userController.Get();
    // The version of first opening is sent in the first session alone, and skipped when no user
    // controller was found.
    if (user && user->IsFirstSession())
        Sdk().SetUserProperty("FirstOpenVersion", std::to_string(user->GetFirstOpenVersion()));
    Log::Info("Analytics dependency status: Available");
    StartRoutine(PlayTimeRoutine());
}

Routine AnalyticsController::PlayTimeRoutine() {
    while (_isSdkAvailable) {
        co_await WaitForSeconds{kPlayTimeInterval};
        // Availability is tested again because it may have changed while the routine was
        // suspended. The wait comes first, so a session shorter than one interval sends nothing.
        if (!_isSdkAvailable) break;
        Log::Info("Sending 30 second event");
        Sdk().LogEvent("playTime30secs");
    }
}

void AnalyticsController::SendStringEvent(const std::string& eventName) { Sdk().LogEvent(eventName); }

void AnalyticsController::SendCrashlyticsLog(const std::string& text) {
    if (_isSdkAvailable) Sdk().LogCrashReport(text);
}

void AnalyticsController::SendGated(const std::string& name, const SdkParams& socialParams) {
    if (_isSdkAvailable) Sdk().LogEvent(name);
    SendSocial(name, socialParams);
}

void AnalyticsController::SendSocial(const std::string& name, const SdkParams& params) {
    if (FacebookController* social = _facebookController.Get()) social->CustomEvent(name, params);
}

void AnalyticsController::SendEventName(const std::string& name, const char* consoleLine) {
    Log::Info(consoleLine, name);
    SendGated(name, {{"eventName", name}});
}

// Version 12, episode 3, dungeon episode 1 and dungeon 4 give "V012_E003_DE001_D004".
void AnalyticsController::SendDungeonEvent(int episodeNo, int dungeonEpisodeNo, int dungeonNo) {
    SendEventName(VersionTag() + "_E" + Padded(episodeNo) + "_DE" + Padded(dungeonEpisodeNo) + "_D" + Padded(dungeonNo),
                  "Dungeon Event: ");
}

void AnalyticsController::SendUnlockEvent(int /*episodeNo*/, int unlockEventNo) {
    SendEventName(VersionTag() + "_UE_" + Padded(unlockEventNo), "Unlock Event: ");
}

void AnalyticsController::SendSkillEvent(const std::string& skillType, int skillLevel) {
    SendEventName(VersionTag() + "_SE_" + skillType + "_L" + Padded(skillLevel), "Skill Event: ");
}

void AnalyticsController::SendLevelFailEvent(int eventNo) {
    SendEventName(VersionTag() + "_LF" + Padded(eventNo), "Dungeon Event: ");
}

void AnalyticsController::SendLevelSuccessEvent(int eventNo) {
    SendEventName(VersionTag() + "_LS" + Padded(eventNo), "Dungeon Event: ");
}

// Without a user controller both windows count as closed, so no milestone or threshold event is
// sent.
bool AnalyticsController::IsWithinDay0() const { return _userController && _userController->IsWithinDay0(); }
bool AnalyticsController::IsWithinDay7() const { return _userController && _userController->IsWithinDay7(); }

// A milestone needs an exact match with a table entry; a value that jumps past one does not send
// it later. The windows are tested separately, so a rewarded count of 5 listed in both tables
// sends "D0RV5" and "D7RV5".
void AnalyticsController::SendMilestones(const char* kind, int value, const std::vector<int>& day0,
                                         const std::vector<int>& day7, Event<const std::string&, int>& raised,
                                         const char* paramName, const char* consoleLine) {
    auto send = [&](const std::string& dayTag) {
        raised.Raise(dayTag, value);
        const std::string name = dayTag + kind + std::to_string(value);
        Log::Info(consoleLine, name);
        SendGated(name, {{paramName, static_cast<std::int64_t>(value)}});
    };
    if (IsWithinDay0() && Contains(day0, value)) send("D0");
    if (IsWithinDay7() && Contains(day7, value)) send("D7");
}

void AnalyticsController::HandleTimeEvent() {
    UserController* user = _userController.Get();
    if (!user) return;
    const int count = user->GetTimeEventCount() + 1;
    user->SetTimeEventCount(count);
    Log::Info("New Time event count: ", count);
    // Halves go to the even neighbour, so each milestone is sent on three heartbeats.
    const int minutes = static_cast<int>(std::nearbyint(count * 0.5));
    SendMilestones("PT", minutes, kDay0PlayMinutes, kDay7PlayMinutes, TimeEvent, "time", "Sending Time Event: ");
}

void AnalyticsController::HandleStateChanged(GameState state, int level) {
    if (state != GameState::Win) return;
    SendMilestones("LVL", level, kDay0Levels, kDay7Levels, LevelEvent, "level", "Sending Level Event: ");
}

void AnalyticsController::HandleRewarded() {
    UserController* user = _userController.Get();
    if (!user) return;
    const int count = user->GetRewardedCount() + 1;
    user->SetRewardedCount(count);
    // SetRewardedCount changes memory only, so the count needs this save to survive a restart.
    user->SaveCurrentUser(false);
    SendMilestones("RV", count, kDay0Rewarded, kDay7Rewarded, RewardedEvent, "count", "Sending Level Event: ");
}

void AnalyticsController::HandleAdRevenuePaid(double revenue) {
    if (revenue > 0.0) Sdk().LogEvent(AnalyticsEvent{"f_revenue", std::string("USD"), revenue, {}});
    UserController* user = _userController.Get();
    if (!user) return;
    // Read the old sum before any setter runs; the threshold check below needs both ends of the
    // step.
    const double oldAd = user->GetAdRevenue();
    const double newAd = oldAd + revenue;
    // With 0.05 earned and 5 cents reported, a payment of 0.037 leaves 0.037 pending: three events
    // go out, the count becomes 8 and 0.007 waits for the next payment.
    const double pending = newAd - user->GetAdRevenueEventCount() * kCent;
    if (pending > 0.0) {
        // One event per whole cent, so the events together stand for the cents counted.
        const int cents = WholeCents(pending);
        for (int i = 0; i < cents; ++i) Sdk().LogEvent(AnalyticsEvent{"v_revenue", std::string("USD"), kCent, {}});
        user->SetAdRevenueEventCount(user->GetAdRevenueEventCount() + cents);
    }
    user->SetAdRevenue(newAd);
    const double oldTotal = user->GetTotalRevenue();
    const double newTotal = oldTotal + revenue;
    user->SetTotalRevenue(newTotal);
    // SetAdRevenue has already saved, but SetTotalRevenue has not, so this call stores the new
    // total.
    user->SaveCurrentUser(false);
    if (IsWithinDay0()) SendThresholdEvents("D0", "AD", kDay0AdRevenue, oldAd, newAd);
    if (IsWithinDay7()) SendThresholdEvents("D7", "AD", kDay7AdRevenue, oldAd, newAd);
    if (IsWithinDay0()) SendThresholdEvents("D0", "TOT", kDay0TotalRevenue, oldTotal, newTotal);
    if (IsWithinDay7()) SendThresholdEvents("D7", "TOT", kDay7TotalRevenue, oldTotal, newTotal);
}

// Sends the thresholds crossed by this step, those above oldValue and up to newValue. The table
// must be in ascending order, as the loop stops at the first one not reached. With 0.1, 0.5 and 1,
// going from 0.1 to 0.6 sends 0.5 alone: 0.1 was counted when it was reached.
void AnalyticsController::SendThresholdEvents(const std::string& dayTag, const std::string& type,
                                              const std::vector<double>& thresholds, double oldValue, double newValue) {
    auto first = std::find_if(thresholds.begin(), thresholds.end(), [&](double t) { return t > oldValue; });
    for (auto it = first; it != thresholds.end() && newValue >= *it; ++it) {
        const std::string text = ThresholdText(*it);
        std::string name = dayTag + type + text;
        // Replacing both separators gives the same event name under a point or a comma locale,
        // such as "D0AD0_5". The revenue parameter keeps the text as formatted.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '.' || c == ','; }, '_');
        Log::Info("Sending Revenue Event: ", name);
        SendGated(name, {{"revenue", text}});
    }
}

}  // namespace tavrill

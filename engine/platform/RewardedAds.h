#pragma once
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/platform/SdkLog.h"
#include "engine/settings/AdScript.h"
#include "engine/settings/BuildSettings.h"

namespace tavrill {

// Error codes the mediation reports with LoadFailed and DisplayFailed.
enum class AdError : int {
    NoFill = 204,
    NotInitialized = -1,
    InvalidConfiguration = -2,  // missing SDK key or ad unit
    NotReady = -3,              // Show without a loaded ad
    DisplayFailed = -4,
};

struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

// Stand-in for rewarded-ad mediation. Every answer comes on a later frame, on
// game time: initialisation after initLatency, a load after loadLatency (filled
// with probability fillRate), a shown ad displays at once, pays its revenue and,
// after showDuration, grants the reward and hides. Forcing fillRate 0 or 1 and
// displayFailRate 0 or 1 makes every branch reachable in tests. A script
// (AdSimulation::script) decides each shown ad in turn instead: "reward",
// "close" (closed halfway, no reward) or "fail", with ":USD" for its revenue.
// Close() is the player's close button: before the reward it hides the ad
// and no reward follows.
class RewardedAds : public EngineService {
public:
    void Configure(const AdSimulation& simulation, std::uint64_t seed, SdkLog log);

    void Initialize(const Secret& sdkKey);
    bool IsInitialized() const { return _state.initialized; }
    void Load(const Secret& adUnitId);
    bool IsReady() const { return _state.ready; }
    void Show(const std::string& placement);
    bool IsShowing() const { return _state.showing; }
    void Close();

    Event<bool> Initialized;  // success
    Event<> Loaded;
    Event<AdError> LoadFailed;
    Event<> Displayed;
    Event<AdError> DisplayFailed;
    Event<> Hidden;
    Event<const AdReward&> RewardReceived;
    Event<double> RevenuePaid;  // US dollars

private:
    struct State {
        bool initializing = false;
        bool initialized = false;
        bool loading = false;
        bool ready = false;
        bool showing = false;
    };
    bool Roll(double probability);
    void FailLoad(AdError error, double delay);
    void FailDisplay(AdError error);
    void Present(const std::string& placement, const AdScriptStep& step, std::uint64_t show);
    AdScriptStep NextStep();
    void Hide();

    AdSimulation _simulation;
    std::mt19937_64 _random{1};
    SdkLog _log;
    State _state;
    std::vector<AdScriptStep> _script;
    std::size_t _scriptIndex = 0;
    std::uint64_t _showCount = 0;
};

}  // namespace tavrill

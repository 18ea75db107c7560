/*
 * Simulates rewarded ads as a small state machine: initialise, load, show, then hide. Each public
 * request is logged, checked against the shared state flags, and answered through an event raised
 * from a scheduler callback, except that Close raises Hidden inside the call. The game must wait
 * for a successful Initialized before Load, and for Loaded before Show. The outcome of a show
 * comes from the script when there is one, otherwise from the seeded random generator.
 */
#include "engine/platform/RewardedAds.h"

#include "engine/platform/SdkScheduler.h"

namespace tavrill {
namespace {
SdkScheduler& Scheduler() { return Engine::Current().Service<SdkScheduler>(); }
}  // namespace

void RewardedAds::Configure(const AdSimulation& simulation, std::uint64_t seed, SdkLog log) {
    _simulation = simulation;
    // Reseeding makes fills and display failures repeatable for the same sequence of calls.
    _random.seed(seed);
    _log = std::move(log);
    // A script that yields no value becomes an empty one, so NextStep falls back to the random
    // failure rate.
    _script = ParseAdScript(simulation.script).value_or(std::vector<AdScriptStep>{});
    _scriptIndex = 0;
}

bool RewardedAds::Roll(double probability) {
    // The draw lies in [0, 1) and the comparison is strict, so probability 0 fails even on a draw
    // of 0, and 1 succeeds.
    return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < probability;
}

void RewardedAds::Initialize(const Secret& sdkKey) {
    _log.Write("initialize");
    if (_state.initializing || _state.initialized) return;
    _state.initializing = true;
    const bool success = sdkKey.IsSet();
    Scheduler().After(_simulation.initLatency, [this, success] {
        _state.initializing = false;
        // After a failure both flags are false, so Initialize may be tried again.
        _state.initialized = success;
        _log.Write("initialized", {{"success", success}});
        Initialized.Raise(success);
    });
}

void RewardedAds::Load(const Secret& adUnitId) {
    _log.Write("load");
    if (!_state.initialized) return FailLoad(AdError::NotInitialized, 0.0);
    if (!adUnitId.IsSet()) return FailLoad(AdError::InvalidConfiguration, 0.0);
    if (_state.loading || _state.ready) return;  // one ad at a time, as the mediation does
    _state.loading = true;
    // Drawn at the call, not in the callback, so the random sequence follows the order of requests
    // rather than their latencies.
    const bool filled = Roll(_simulation.fillRate);
    Scheduler().After(_simulation.loadLatency, [this, filled] {
        _state.loading = false;
        if (!filled) {
            _log.Write("loadFailed", {{"code", static_cast<int>(AdError::NoFill)}});
            LoadFailed.Raise(AdError::NoFill);
            return;
        }
        _state.ready = true;
        _log.Write("loaded");
        Loaded.Raise();
    });
}

void RewardedAds::FailLoad(AdError error, double delay) {
    Scheduler().After(delay, [this, error] {
        _log.Write("loadFailed", {{"code", static_cast<int>(error)}});
        LoadFailed.Raise(error);
    });
}

void RewardedAds::Show(const std::string& placement) {
    _log.Write("show", {{"placement", placement}});
    // Refusing because another ad is showing leaves a loaded ad ready for later. Clearing ready
    // below also lets the next ad load while this one is on screen.
    if (!_state.ready || _state.showing) return FailDisplay(AdError::NotReady);
    _state.ready = false;  // a shown ad is used up whatever happens next
    const AdScriptStep step = NextStep();
    if (step.outcome == AdOutcome::FailToDisplay) return FailDisplay(AdError::DisplayFailed);
    _state.showing = true;
    // Numbers this show so that its timers can tell it from a later one.
    const std::uint64_t show = ++_showCount;
    Scheduler().After(0.0, [this, placement, step, show] { Present(placement, step, show); });
}

AdScriptStep RewardedAds::NextStep() {
    if (!_script.empty()) {
        AdScriptStep step = _script[_scriptIndex];
        // Wraps round: a script of three steps gives indices 0, 1, 2, 0.
        _scriptIndex = (_scriptIndex + 1) % _script.size();
        if (!step.revenueUsd) step.revenueUsd = _simulation.revenueUsd;
        return step;
    }
    const bool fails = Roll(_simulation.displayFailRate);
    return {fails ? AdOutcome::FailToDisplay : AdOutcome::Reward, _simulation.revenueUsd};
}

void RewardedAds::FailDisplay(AdError error) {
    Scheduler().After(0.0, [this, error] {
        _log.Write("displayFailed", {{"code", static_cast<int>(error)}});
        DisplayFailed.Raise(error);
    });
}

void RewardedAds::Present(const std::string& placement, const AdScriptStep& step, std::uint64_t show) {
    _log.Write("displayed", {{"placement", placement}});
    Displayed.Raise();
    const double usd = step.revenueUsd.value_or(_simulation.revenueUsd);
    _log.Write("revenuePaid", {{"usd", usd}});
    RevenuePaid.Raise(usd);
    if (step.outcome == AdOutcome::CloseEarly) {
        // With a showDuration of 4 seconds the ad closes after 2, and no reward timer is set.
        Scheduler().After(_simulation.showDuration * 0.5, [this, show] {
            if (_state.showing && _showCount == show) Close();
        });
        return;
    }
    Scheduler().After(_simulation.showDuration, [this, show] {
        // The number matters when another ad is already up: if show 5 was closed and show 6 is
        // running, the timer of show 5 must not reward or hide it.
        if (!_state.showing || _showCount != show) return;  // closed early by the player
        const AdReward reward;
        _log.Write("rewardReceived", {{"label", reward.label}, {"amount", reward.amount}});
        RewardReceived.Raise(reward);
        Hide();
    });
}

void RewardedAds::Close() {
    if (!_state.showing) return;
    _log.Write("closedEarly");
    Hide();
}

void RewardedAds::Hide() {
    // Cleared before the event, so a Hidden listener can show the next loaded ad at once.
    _state.showing = false;
    _log.Write("hidden");
    Hidden.Raise();
}

}  // namespace tavrill

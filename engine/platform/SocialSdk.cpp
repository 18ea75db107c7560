/*
 * Simulates a social SDK whose initialisation result arrives through the scheduler. That result
 * decides the "sent" flag on every later activation and app event, which do nothing beyond writing
 * to the log.
 */
#include "engine/platform/SocialSdk.h"

#include "engine/platform/SdkScheduler.h"

namespace tavrill {

void SocialSdk::Configure(const SocialSimulation& simulation, SdkLog log) {
    _simulation = simulation;
    _log = std::move(log);
}

void SocialSdk::Initialize(const Secret& appId) {
    _log.Write("initialize");
    // A repeated call is logged but starts nothing; after a failed attempt a new one is allowed.
    if (_initializing || _initialized) return;
    _initializing = true;
    const bool success = appId.IsSet() && !_simulation.initFails;
    Engine::Current().Service<SdkScheduler>().After(_simulation.initLatency, [this, success] {
        _initializing = false;
        _initialized = success;
        _log.Write("initialized", {{"success", success}});
        Initialized.Raise(success);
    });
}

void SocialSdk::ActivateApp() { _log.Write("activateApp", {{"sent", _initialized}}); }

void SocialSdk::LogAppEvent(const std::string& name, const SdkParams& params) {
    _log.Write("appEvent", {{"name", name}, {"params", SdkLog::ToJson(params)}, {"sent", _initialized}});
}

}  // namespace tavrill

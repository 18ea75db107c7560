#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/platform/SdkLog.h"
#include "engine/platform/SdkParams.h"
#include "engine/settings/BuildSettings.h"

namespace tavrill {

// Stand-in for the social SDK: initialisation answers on a later frame and may
// fail (the initFails knob, or no app id); app activation and app events are
// only sent once it is initialised, and ignored (and logged as such) before.
class SocialSdk : public EngineService {
public:
    void Configure(const SocialSimulation& simulation, SdkLog log);

    void Initialize(const Secret& appId);
    bool IsInitialized() const { return _initialized; }
    void ActivateApp();
    void LogAppEvent(const std::string& name, const SdkParams& params = {});

    Event<bool> Initialized;  // success

private:
    SocialSimulation _simulation;
    SdkLog _log;
    bool _initializing = false;
    bool _initialized = false;
};

}  // namespace tavrill

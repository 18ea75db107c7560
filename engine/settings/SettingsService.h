#pragma once
#include "engine/core/Engine.h"
#include "engine/settings/BuildSettings.h"

namespace tavrill {

// The build settings of the running game, loaded once by the app at start-up.
class SettingsService : public EngineService {
public:
    static SettingsService& Current() { return Engine::Current().Service<SettingsService>(); }
    BuildSettings Build;
};

}  // namespace tavrill

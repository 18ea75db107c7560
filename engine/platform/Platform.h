#pragma once
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/settings/BuildSettings.h"

namespace tavrill {

struct PlatformSetup {
    std::filesystem::path dataFolder;       // where the stand-ins' logs and saved schedule live
    bool headless = false;                  // links are only logged
    LocalNotifications::UtcClock utcClock;  // empty: the system clock
};

// Configures every SDK stand-in of the engine from the build settings: the
// simulation knobs, one traffic log per SDK kind in the data folder, and the
// saved notification schedule. Call once at start-up, then use the stand-ins
// through engine.Service<RewardedAds>() and friends.
void InstallPlatform(Engine& engine, const BuildSettings& settings, const PlatformSetup& setup);

}  // namespace tavrill

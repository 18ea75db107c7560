/*
 * Hands each platform service its part of the build settings and a log file of its own under the
 * data folder. The services don't depend on one another here, and each call replaces what the
 * service was configured with.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/Analytics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RewardedAds.h"
#include "engine/platform/SocialSdk.h"
#include "engine/platform/StorePage.h"

namespace tavrill {

void InstallPlatform(Engine& engine, const BuildSettings& settings, const PlatformSetup& setup) {
    // Captures by reference, which is fine because each use ends before the function returns.
    auto log = [&](const char* file) { return SdkLog(setup.dataFolder / file, settings); };
    engine.Service<RewardedAds>().Configure(settings.ads, settings.sdkSeed, log("ads.jsonl"));
    engine.Service<Analytics>().Configure(settings.analytics, log("analytics.jsonl"));
    engine.Service<SocialSdk>().Configure(settings.social, log("social.jsonl"));
    engine.Service<LocalNotifications>().Configure(settings.notifications, setup.dataFolder, log("notifications.jsonl"),
                                                   setup.utcClock);
    engine.Service<Haptics>().Configure(log("haptics.jsonl"));
    engine.Service<StorePage>().Configure(settings.storeUrl, setup.headless, log("store.jsonl"));
}

}  // namespace tavrill

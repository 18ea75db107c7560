#include "app/GameBoot.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "engine/assets/DataFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/settings/AssetsFolder.h"
#include "engine/settings/SettingsLoader.h"
#include "engine/settings/SettingsService.h"
#include "engine/store/PrefsStore.h"
#include "engine/testbed/ShowcaseScene.h"
#include "game/EngineComponents.h"
#include "game/GameComponents.h"

namespace tavrill {

bool GameBoot::Start(Engine& engine, const AppOptions& options) {
    std::optional<std::filesystem::path> assets = FindAssetsFolder();
    if (!assets) {
        std::fprintf(stderr,
                     "tavrill: the game data (assets/config/settings.json) was not found; set TAVRILL_ASSETS\n");
        return false;
    }
    SetAssetsFolder(*assets);
    BuildSettings& settings = engine.Service<SettingsService>().Build;
    if (!SettingsLoader().Load(*assets, settings).Ok())
        Log::Warning("Some build settings were rejected; the game goes on with their fallbacks");
    // A seeded run seeds the stand-ins' stream (ad fill, display failures) too.
    if (Random::LockedSeed()) settings.sdkSeed = Random::StreamSeed("sdk");

    // The store says in one line what it found when that is not a healthy file.
    static_cast<void>(engine.Service<PrefsStore>().Open(options.dataDir));

    InstallPlatform(engine, settings, {options.dataDir, options.headless, {}});
    RegisterEngineComponents();
    RegisterGameComponents();
    Resources::InstallSceneLoader();
    RegisterTestbedScenes();
    return true;
}

void GameBoot::Stop(Engine& engine) {
    // A failed flush was already reported by the store.
    if (PrefsStore* store = engine.FindService<PrefsStore>()) static_cast<void>(store->Flush());
}

}  // namespace tavrill

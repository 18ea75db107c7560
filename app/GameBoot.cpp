#include "app/GameBoot.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "engine/assets/DataFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

    PrefsOpenResult store = engine.Service<PrefsStore>().Open(options.dataDir);
    if (store.status == PrefsOpenStatus::MovedAside)
        Log::Warning("The save file was unreadable and was kept aside as ", store.movedAsideTo.string());
    else if (!store.Saving())
        std::fprintf(stderr, "tavrill: the save in %s cannot be opened; progress will not be kept\n",
                     options.dataDir.c_str());

    InstallPlatform(engine, settings, {options.dataDir, options.headless, {}});
    RegisterEngineComponents();
    RegisterGameComponents();
    Resources::InstallSceneLoader();
    RegisterTestbedScenes();
    return true;
}

void GameBoot::Stop(Engine& engine) {
    if (PrefsStore* store = engine.FindService<PrefsStore>(); store && !store->Flush())
        Log::Warning("The last changes could not be written to disk");
}

}  // namespace tavrill

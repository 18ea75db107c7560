#include "game/GameBoot.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/DataFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/settings/AssetsFolder.h"
#include "engine/settings/SettingsKeys.h"
#include "engine/settings/SettingsLoader.h"
#include "engine/settings/SettingsService.h"
#include "engine/store/PrefsStore.h"
#include "game/EngineComponents.h"
#include "game/GameComponents.h"

namespace tavrill {

namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// False (after one error line) when a secret the saves need is missing: the
// game would read every save as foreign and overwrite it.
bool LoadSettings(const std::filesystem::path& assets, BuildSettings& settings) {
    const SettingsLoadResult loaded = SettingsLoader().Load(assets, settings);
    std::vector<std::string> unreported;
    for (const std::string& name : MissingStartSecrets(settings))
        if (std::find(loaded.rejectedKeys.begin(), loaded.rejectedKeys.end(), name) == loaded.rejectedKeys.end())
            unreported.push_back(name);
    const bool canStart = MissingStartSecrets(settings).empty();
    if (!loaded.fileRead && canStart)
        Log::Warning("settings: ", loaded.fileFailure, "; the game goes on with the environment's values");
    else if (!loaded.fileRead)
        Log::Error("settings: ", loaded.fileFailure, "; the game cannot start without its secrets");
    else if (!unreported.empty())
        Log::Error("settings: ", (assets / "config" / "settings.json").string(), " has no ", JoinNames(unreported),
                   "; the game cannot start without ", unreported.size() == 1 ? "it" : "them");
    return canStart;
}

}  // namespace

bool GameBoot::Start(Engine& engine, const BootOptions& options) {
    std::optional<std::filesystem::path> assets = FindAssetsFolder();
    if (!assets) {
        std::fprintf(stderr,
                     "tavrill: the game data (assets/config/settings.json) was not found; set TAVRILL_ASSETS\n");
        return false;
    }
    SetAssetsFolder(*assets);
    BuildSettings& settings = engine.Service<SettingsService>().Build;
    if (!LoadSettings(*assets, settings)) return false;
    // A seeded run seeds the stand-ins' stream (ad fill, display failures) too.
    if (Random::LockedSeed()) settings.sdkSeed = Random::StreamSeed("sdk");

    // The store says in one line what it found when that is not a healthy file.
    static_cast<void>(engine.Service<PrefsStore>().Open(options.dataDir));

    InstallPlatform(engine, settings, {options.dataDir, options.headless, {}});
    RegisterEngineComponents();
    RegisterGameComponents();
    Resources::InstallSceneLoader();
    return true;
}

void GameBoot::Stop(Engine& engine) {
    // A failed flush was already reported by the store.
    if (PrefsStore* store = engine.FindService<PrefsStore>()) static_cast<void>(store->Flush());
}

}  // namespace tavrill

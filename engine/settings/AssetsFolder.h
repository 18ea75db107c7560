#pragma once
#include <filesystem>
#include <optional>

#include "engine/settings/SettingsLoader.h"

namespace tavrill {

// Where the game's data lives: $TAVRILL_ASSETS when set, otherwise an `assets`
// folder next to the executable or up to two levels above it (build trees).
// Empty when neither has config/settings.json.
std::optional<std::filesystem::path> FindAssetsFolder(const EnvironmentLookup& environment = {});

}  // namespace tavrill

/*
 * Finds the assets folder from TAVRILL_ASSETS or, when that is unset or empty, by searching
 * upwards from the running executable; a folder counts only if it holds config/settings.json.
 */
#include "engine/settings/AssetsFolder.h"

#include <cstdlib>
#include <system_error>

namespace tavrill {
namespace {

bool HasSettings(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / "config" / "settings.json", error);
}

}  // namespace

std::optional<std::filesystem::path> FindAssetsFolder(const EnvironmentLookup& environment) {
    std::optional<std::string> fromEnvironment;
    // A given lookup replaces the process environment entirely, even when it finds nothing.
    if (environment) {
        fromEnvironment = environment("TAVRILL_ASSETS");
    } else if (const char* value = std::getenv("TAVRILL_ASSETS")) {
        fromEnvironment = value;
    }
    if (fromEnvironment && !fromEnvironment->empty()) {
        if (HasSettings(*fromEnvironment)) return std::filesystem::path(*fromEnvironment);
        return std::nullopt;  // an explicit folder that is wrong should not silently fall back
    }
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    auto folder = executable.parent_path();
    // For an executable in /a/b/c this tries /a/b/c/assets, /a/b/assets and /a/assets, nearest
    // first.
    for (int up = 0; up < 3 && !folder.empty(); ++up, folder = folder.parent_path())
        if (HasSettings(folder / "assets")) return folder / "assets";
    return std::nullopt;
}

}  // namespace tavrill

#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/BuildSettings.h"

namespace tavrill {

// Reads the variable of that name; the default reads the process environment.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

struct SettingsLoadResult {
    bool fileRead = false;
    std::string fileFailure;  // why the file was not read ("<file>: malformed JSON at byte 12"); not logged
    int rejectedValues = 0;   // values that failed validation (file or environment)
    std::vector<std::string> rejectedKeys;  // their key names, each logged once
    std::vector<std::string> rejections;    // what was wrong with each, as logged
    bool Ok() const { return fileRead && rejectedValues == 0; }
};

// Loads config/settings.json under the assets folder into `settings`, then
// applies environment overrides: each key can be replaced by TAVRILL_ + the key
// in upper snake case (digestPrefix -> TAVRILL_DIGEST_PREFIX).
//
// Fallbacks: a rejected environment value keeps the file's value; a rejected or
// missing file value keeps what `settings` held (unset secrets, the knobs'
// defaults). Each rejection is one log line naming the key, never the value
// (an error for a secret the game cannot start without, else a warning). A
// file that cannot be read (missing, larger than JsonLimits allow, nested too
// deeply, not a JSON object) is not logged: the caller says what follows.
class SettingsLoader {
public:
    explicit SettingsLoader(EnvironmentLookup environment = {});

    [[nodiscard]] SettingsLoadResult Load(const std::filesystem::path& assetsFolder, BuildSettings& settings) const;
    // The same rules on an already-read document (the JSON text of settings.json).
    [[nodiscard]] SettingsLoadResult LoadText(const std::string& jsonText, BuildSettings& settings) const;

    static std::string EnvironmentName(const std::string& key);

private:
    void ApplyEnvironment(BuildSettings& settings, SettingsLoadResult& result) const;
    static void Reject(SettingsLoadResult& result, const std::string& key, const std::string& what);
    static void Report(const SettingsLoadResult& result, const BuildSettings& settings);
    EnvironmentLookup _environment;
};

}  // namespace tavrill

#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings/BuildSettings.h"

namespace tavrill {

// One settings key: its name and how a textual value is checked and stored.
// Apply returns false (and leaves the settings untouched) when the value is
// malformed.
struct SettingsKey {
    const char* name;
    bool isText;  // written as a JSON string in settings.json (else a number or a flag)
    std::function<bool(const std::string& value, BuildSettings& settings)> apply;
};

std::span<const SettingsKey> AllSettingsKeys();

// The secrets the saves are read and written with (the record digest and the
// legacy decryption). Without one every save would read as foreign, so the
// game refuses to start instead.
bool IsStartSecret(std::string_view name);
// The names of the start secrets that are not set, in settings order.
std::vector<std::string> MissingStartSecrets(const BuildSettings& settings);

}  // namespace tavrill

#pragma once
#include <functional>
#include <span>
#include <string>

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

}  // namespace tavrill

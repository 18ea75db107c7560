#include "engine/settings/SettingsLoader.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/settings/SettingsKeys.h"

namespace tavrill {
namespace {

std::optional<std::string> ReadEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

// Environment values are text; the file's numbers and flags become the same text.
std::optional<std::string> AsText(const nlohmann::json& value, bool isText) {
    if (value.is_string() != isText) return std::nullopt;
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number()) return value.dump();
    return std::nullopt;
}

const SettingsKey* FindKey(const std::string& name) {
    for (const SettingsKey& key : AllSettingsKeys())
        if (name == key.name) return &key;
    return nullptr;
}

}  // namespace

SettingsLoader::SettingsLoader(EnvironmentLookup environment)
    : _environment(environment ? std::move(environment) : EnvironmentLookup(ReadEnvironment)) {}

std::string SettingsLoader::EnvironmentName(const std::string& key) {
    std::string name = "TAVRILL_";
    for (char c : key) {
        if (std::isupper(static_cast<unsigned char>(c))) name.push_back('_');
        name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return name;
}

SettingsLoadResult SettingsLoader::Load(const std::filesystem::path& assetsFolder, BuildSettings& settings) const {
    const auto path = assetsFolder / "config" / "settings.json";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("settings: cannot read ", path.string(), "; using defaults and environment only");
        SettingsLoadResult result;
        result.rejectedValues = ApplyEnvironment(settings);
        return result;
    }
    std::stringstream text;
    text << file.rdbuf();
    return LoadText(text.str(), settings);
}

SettingsLoadResult SettingsLoader::LoadText(const std::string& jsonText, BuildSettings& settings) const {
    SettingsLoadResult result;
    auto document = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
        Log::Error("settings: settings.json is not a JSON object; using defaults and environment only");
    } else {
        result.fileRead = true;
        for (const auto& [name, value] : document.items()) {
            const SettingsKey* key = FindKey(name);
            if (!key) {
                Log::Warning("settings: unknown key ", name, " ignored");
                continue;
            }
            auto text = AsText(value, key->isText);
            if (!text || !key->apply(*text, settings)) {
                Log::Warning("settings: ", name, " in settings.json is malformed; keeping its default");
                ++result.rejectedValues;
            }
        }
    }
    result.rejectedValues += ApplyEnvironment(settings);
    return result;
}

int SettingsLoader::ApplyEnvironment(BuildSettings& settings) const {
    int rejected = 0;
    for (const SettingsKey& key : AllSettingsKeys()) {
        const std::string variable = EnvironmentName(key.name);
        auto value = _environment(variable);
        if (!value) continue;
        if (!key.apply(*value, settings)) {
            Log::Warning("settings: ", variable, " is malformed for ", key.name, "; keeping the file's value");
            ++rejected;
        }
    }
    return rejected;
}

}  // namespace tavrill

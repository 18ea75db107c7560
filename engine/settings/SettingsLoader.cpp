/*
 * Fills BuildSettings from the JSON text first and from environment variables second, so the
 * environment wins. Both sources are reduced to text and go through the same apply callbacks,
 * which leave a field alone when they refuse a value. Rejections are gathered in the result along
 * the way and logged only at the end. A file that cannot be used does not stop the environment
 * from being applied.
 */
#include "engine/settings/SettingsLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/JsonLimits.h"
#include "engine/settings/SettingsKeys.h"

namespace tavrill {
namespace {

// An unset variable gives no value, while one set to nothing gives an empty string. The text is
// copied because later changes to the environment may invalidate getenv's pointer.
std::optional<std::string> ReadEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

// Environment values are text; the file's numbers and flags become the same text.
std::optional<std::string> AsText(const nlohmann::json& value, bool isText) {
    // The JSON type must fit the key: a quoted "0.5" for adFillRate is refused, while a bare 0.5
    // becomes the text "0.5" for apply to parse.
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

// An empty function is replaced by the process reader, because calling an empty std::function
// would throw.
SettingsLoader::SettingsLoader(EnvironmentLookup environment)
    : _environment(environment ? std::move(environment) : EnvironmentLookup(ReadEnvironment)) {}

// Each capital starts a new word, so adRevenueUsd becomes TAVRILL_AD_REVENUE_USD. A key with
// adjacent capitals would be split at every one of them.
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
    std::string text, why;
    // LoadText is not reached on this path, so the environment and the report are handled here.
    // fileRead stays false, and Ok() with it, even if the environment supplies everything.
    if (!ReadTextFile(path, text, why)) {
        SettingsLoadResult result;
        result.fileFailure = path.string() + ": " + why;
        ApplyEnvironment(settings, result);
        Report(result, settings);
        return result;
    }
    return LoadText(text, settings);
}

SettingsLoadResult SettingsLoader::LoadText(const std::string& jsonText, BuildSettings& settings) const {
    SettingsLoadResult result;
    std::string why;
    nlohmann::json document;
    // Size and depth are checked before parsing, so an oversized or too deeply nested document
    // never reaches the parser. The first reason found is kept.
    if (jsonText.size() > JsonLimits::kMaxFileBytes)
        why = "larger than " + std::to_string(JsonLimits::kMaxFileBytes) + " bytes";
    else if (JsonDepthWithin(jsonText, why))
        document = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (why.empty() && document.is_discarded()) why = "malformed JSON";
    if (why.empty() && !document.is_object()) why = "not a JSON object";
    if (!why.empty()) {
        result.fileFailure = "settings.json: " + why;
    } else {
        result.fileRead = true;
        for (const auto& [name, value] : document.items()) {
            const SettingsKey* key = FindKey(name);
            if (!key) {
                Log::Warning("settings: unknown key ", name, " ignored");
                continue;
            }
            auto text = AsText(value, key->isText);
            if (!text || !key->apply(*text, settings)) Reject(result, name, "in settings.json is malformed");
        }
    }
    ApplyEnvironment(settings, result);
    Report(result, settings);
    return result;
}

void SettingsLoader::Reject(SettingsLoadResult& result, const std::string& key, const std::string& what) {
    ++result.rejectedValues;
    result.rejectedKeys.push_back(key);
    result.rejections.push_back(key + " " + what);
}

// After the environment, when it is known whether a rejected secret stayed unset.
void SettingsLoader::Report(const SettingsLoadResult& result, const BuildSettings& settings) {
    // If settings.json holds a malformed digestSalt but the environment supplies a good one, it is
    // no longer missing here and the rejection is only a warning.
    const std::vector<std::string> missing = MissingStartSecrets(settings);
    for (std::size_t i = 0; i < result.rejectedKeys.size(); ++i) {
        const std::string& key = result.rejectedKeys[i];
        if (std::find(missing.begin(), missing.end(), key) != missing.end())
            Log::Error("settings: ", result.rejections[i], "; the game cannot start without it");
        else
            Log::Warning("settings: ", result.rejections[i], "; keeping its fallback");
    }
}

void SettingsLoader::ApplyEnvironment(BuildSettings& settings, SettingsLoadResult& result) const {
    for (const SettingsKey& key : AllSettingsKeys()) {
        const std::string variable = EnvironmentName(key.name);
        auto value = _environment(variable);
        if (!value) continue;
        // A variable set to an empty string is rejected too, as no key accepts empty text; it
        // cannot be used to clear a value.
        if (!key.apply(*value, settings)) Reject(result, key.name, "from " + variable + " is malformed");
    }
}

}  // namespace tavrill

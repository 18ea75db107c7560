#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavrill {

// Data files live under the assets folder and are named by their path without
// extension: "EpisodePrefabs/Episode1" is <assets>/EpisodePrefabs/Episode1.json.
// The folder is the one the app set, else $TAVRILL_ASSETS, else an `assets`
// folder found next to the executable.
void SetAssetsFolder(std::filesystem::path folder);  // empty: back to the default search
std::filesystem::path AssetsFolder();                // empty when none was found

// "prefabs/Tree" -> "prefabs/Tree.json": how log lines name a data file.
std::string DataFileLabel(std::string_view path);

// Reads and parses a data file. On a missing or malformed file returns nothing
// and puts the reason (naming the file) in `failure`; nothing is logged.
[[nodiscard]] std::optional<nlohmann::json> ReadDataFile(std::string_view path, std::string& failure);

// The one log line for bad data: "<file>: <json pointer>: <message>".
void ReportDataError(std::string_view fileLabel, std::string_view pointer, std::string_view message);

// Appends an object key or array index to a JSON pointer, escaping as RFC 6901 asks.
std::string PointerTo(std::string_view pointer, std::string_view key);
std::string PointerTo(std::string_view pointer, std::size_t index);

}  // namespace tavrill

/*
 * Finds the assets folder, caches it in file-wide state, and reads JSON files under it in three
 * steps: text, depth check, parse. A step that fails leaves a reason starting with the file's
 * label and returns nothing, so the caller decides whether to log it. The remaining functions
 * write the log line for bad data and build the JSON pointers it names.
 */
#include "engine/assets/DataFile.h"

#include "engine/core/Log.h"
#include "engine/serial/JsonLimits.h"
#include "engine/settings/AssetsFolder.h"

namespace tavrill {
namespace {

std::filesystem::path g_folder;
bool g_searched = false;

}  // namespace

void SetAssetsFolder(std::filesystem::path folder) {
    g_folder = std::move(folder);
    // An empty folder clears the flag, so the next AssetsFolder call searches again.
    g_searched = !g_folder.empty();
}

std::filesystem::path AssetsFolder() {
    if (!g_searched) {
        g_folder = FindAssetsFolder().value_or(std::filesystem::path());
        // Set even when nothing was found, so a failed search is not repeated on every call.
        g_searched = true;
    }
    return g_folder;
}

std::string DataFileLabel(std::string_view path) { return std::string(path) + ".json"; }

std::optional<nlohmann::json> ReadDataFile(std::string_view path, std::string& failure) {
    const std::string label = DataFileLabel(path);
    const std::filesystem::path folder = AssetsFolder();
    if (folder.empty()) {
        failure = label + ": no assets folder (set TAVRILL_ASSETS)";
        return std::nullopt;
    }
    std::string text, why;
    if (!ReadTextFile(folder / label, text, why)) {
        failure = label + ": " + why;
        return std::nullopt;
    }
    // Runs before the parse, so text that fails it never becomes a json value.
    if (!JsonDepthWithin(text, why)) {
        failure = label + ": " + why;
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        failure = label + ": malformed JSON at byte " + std::to_string(error.byte);
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range&) {  // a number too large for a double, such as 1e999
        failure = label + ": malformed JSON: a number out of range";
        return std::nullopt;
    }
}

void ReportDataError(std::string_view fileLabel, std::string_view pointer, std::string_view message) {
    Log::Warning(fileLabel, ": ", pointer.empty() ? std::string_view("/") : pointer, ": ", message);
}

std::string PointerTo(std::string_view pointer, std::string_view key) {
    std::string out(pointer);
    out += '/';
    // The key a/b~c becomes a~1b~0c; unescaped, its slash would read as one more level.
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string PointerTo(std::string_view pointer, std::size_t index) {
    return std::string(pointer) + "/" + std::to_string(index);
}

}  // namespace tavrill

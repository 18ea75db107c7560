#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/SdkParams.h"
#include "engine/settings/BuildSettings.h"

namespace tavrill {

// The traffic of one stand-in SDK, one JSON object a line in the data folder
// (ads.jsonl, analytics.jsonl, ...), so a person can see what the game
// reported. Each line carries the game time and frame. Any text equal to a
// build secret is replaced before it is written: the game's keys and addresses
// never land in these files, even when a caller passes one by mistake.
// A default-constructed log writes nothing.
class SdkLog {
public:
    static constexpr const char* kRedacted = "[redacted]";

    SdkLog() = default;
    SdkLog(const std::filesystem::path& file, const BuildSettings& settings);

    void Write(const std::string& event, nlohmann::json fields = nlohmann::json::object());
    bool IsOpen() const { return _out != nullptr; }

    static nlohmann::json ToJson(const SdkParams& params);
    // Every line of a log file, for tests and tools; unreadable lines are skipped.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);

private:
    void Redact(nlohmann::json& value) const;

    std::shared_ptr<std::ofstream> _out;
    std::vector<std::string> _forbidden;  // revealed secrets; only compared, never written
};

}  // namespace tavrill

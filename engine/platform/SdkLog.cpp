/*
 * Appends SDK events to a file as JSON lines and reads such files back. Write builds one object
 * from the engine's time, the event name and the caller's fields, then passes it through Redact
 * before it reaches the stream. Without an open stream, writing does nothing.
 */
#include "engine/platform/SdkLog.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tavrill {

SdkLog::SdkLog(const std::filesystem::path& file, const BuildSettings& settings) {
    std::error_code error;
    // The error code overload keeps a failure from throwing; the open check below then reports the
    // result.
    std::filesystem::create_directories(file.parent_path(), error);
    auto out = std::make_shared<std::ofstream>(file, std::ios::app | std::ios::binary);
    if (!*out) {
        Log::Warning("platform: cannot open ", file.filename().string(),
                     " in the data folder; its traffic is not logged");
        return;
    }
    _out = std::move(out);
    for (const Secret* secret : settings.Secrets()) _forbidden.push_back(secret->Reveal());
}

void SdkLog::Write(const std::string& event, nlohmann::json fields) {
    if (!_out) return;
    nlohmann::json line = nlohmann::json::object();
    // Without a current engine the line simply has no time or frame.
    if (Engine::HasCurrent()) {
        line["t"] = Engine::Current().Now();
        line["frame"] = Engine::Current().FrameCount();
    }
    line["event"] = event;
    // Added last, so a field named "t", "frame" or "event" replaces the standard one.
    for (auto& [key, value] : fields.items()) line[key] = std::move(value);
    Redact(line);
    *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed line by line, so the file can be followed while the game runs.
    _out->flush();
}

void SdkLog::Redact(nlohmann::json& value) const {
    if (value.is_object() || value.is_array()) {
        // Children are taken by reference, so nested strings are changed in place.
        for (auto& child : value) Redact(child);
        return;
    }
    if (!value.is_string()) return;
    std::string text = value.get<std::string>();
    bool changed = false;
    for (const std::string& secret : _forbidden)
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
            text.replace(at, secret.size(), kRedacted);
            changed = true;
        }
    if (changed) value = text;
}

nlohmann::json SdkLog::ToJson(const SdkParams& params) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        nlohmann::json& field = object[key];  // clang before 16 cannot capture a structured binding
        // Keeps the type of each value: a string stays a string, an integer a number. If a key
        // repeats, the last value wins.
        std::visit([&](const auto& v) { field = v; }, value);
    }
    return object;
}

std::vector<nlohmann::json> SdkLog::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string text; std::getline(in, text);) {
        // With exceptions off, a bad line such as a half-written one comes back as discarded.
        auto line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_discarded()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tavrill

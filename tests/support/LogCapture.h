#pragma once
// Collects what the engine logs while it lives (from a least level on), for
// tests that check a line was, or was not, written. Logging stays on
// meanwhile, also when the game switches it off at start-up.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tavrill::test {

class LogCapture {
public:
    explicit LogCapture(LogLevel least = LogLevel::Info) : _wasEnabled(Log::IsEnabled()) {
        Log::ForceEnabled(true);
        Log::SetSink([this, least](LogLevel level, const std::string& line) {
            if (level >= least) lines.push_back(line);
        });
    }
    ~LogCapture() {
        Log::SetSink({});
        Log::ForceEnabled(false);
        Log::SetEnabled(_wasEnabled);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    // Every line, one after another, for a failure message.
    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;

private:
    bool _wasEnabled;
};

}  // namespace tavrill::test

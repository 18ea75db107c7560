#pragma once
// Collects what the engine logs while it lives, for tests that check a line was (or was not) written.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tavrill::test {

class LogCapture {
public:
    LogCapture() : _wasEnabled(Log::IsEnabled()) {
        Log::SetEnabled(true);
        Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        Log::SetSink({});
        Log::SetEnabled(_wasEnabled);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& part) const {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    bool _wasEnabled;
};

}  // namespace tavrill::test

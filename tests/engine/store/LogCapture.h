/*
 * Gathers the text of log lines, whatever their level, while an instance lives; its destructor
 * installs an empty sink, since the lambda points into the object.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace tavrill {

class LogCapture {
public:
    LogCapture() {
        Log::SetEnabled(true);
        Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { Log::SetSink({}); }
    bool Contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace tavrill

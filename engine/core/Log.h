#pragma once
#include <functional>
#include <sstream>
#include <string>

namespace tavrill {

enum class LogLevel { Info, Warning, Error };

// The engine's logger. The game switches it off at start-up; `--log` turns it
// back on. Tests can install a sink to read what was logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void SetEnabled(bool enabled);
    // `--log`: keeps the logger on even when the game switches it off at start-up.
    static void ForceEnabled(bool forced);
    static bool IsEnabled();
    // Replaces the output (standard output by default). An empty sink restores it.
    static void SetSink(Sink sink);

    template <class... Args>
    static void Info(const Args&... args) {
        Write(LogLevel::Info, Join(args...));
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Write(LogLevel::Warning, Join(args...));
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Write(LogLevel::Error, Join(args...));
    }

    static void Write(LogLevel level, const std::string& line);

private:
    template <class... Args>
    static std::string Join(const Args&... args) {
        if (!IsEnabled()) return {};
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace tavrill

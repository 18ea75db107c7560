#pragma once
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace tavrill {

enum class LogLevel { Info, Warning, Error };

// The engine's logger. Info lines go to standard output while the logger is
// on; the game switches it off at start-up and `--log` turns it back on.
// Warnings and errors always go out, to standard error, one line each of at
// most kLineLimit characters, on or off. Tests can install a sink to read what
// was logged (a sink gets the whole message; the cap is the terminal's).
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static constexpr std::size_t kLineLimit = 200;  // characters of a warning or error line, its tag included

    static void SetEnabled(bool enabled);
    // `--log`: keeps the logger on even when the game switches it off at start-up.
    static void ForceEnabled(bool forced);
    static bool IsEnabled();
    // Replaces the output (standard output and error by default). An empty sink restores it.
    static void SetSink(Sink sink);

    template <class... Args>
    static void Info(const Args&... args) {
        if (IsEnabled()) Write(LogLevel::Info, Join(args...));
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
    // The text on one line (line breaks become spaces), cut to `limit`
    // characters with "..." at the end when it is longer.
    static std::string OneLine(std::string_view text, std::size_t limit);

private:
    template <class... Args>
    static std::string Join(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace tavrill

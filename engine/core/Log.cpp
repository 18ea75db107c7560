/*
 * Sends log lines to one installed sink or, without one, to the standard streams. The on/off
 * switch gates info lines alone, and OneLine flattens and shortens warnings and errors only on
 * their way to standard error. The switch, the force flag and the sink are shared by the whole
 * process.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace tavrill {
namespace {
bool g_enabled = true;
bool g_forced = false;
Log::Sink g_sink;

const char* TagOf(LogLevel level) {
    return level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

void Log::SetEnabled(bool enabled) { g_enabled = enabled || g_forced; }
// Dropping the force leaves the logger as it stands; the next SetEnabled decides again.
void Log::ForceEnabled(bool forced) {
    g_forced = forced;
    if (forced) g_enabled = true;
}
bool Log::IsEnabled() { return g_enabled; }
void Log::SetSink(Sink sink) { g_sink = std::move(sink); }

std::string Log::OneLine(std::string_view text, std::size_t limit) {
    constexpr std::string_view kEllipsis = "...";
    std::string_view kept = text;
    bool cut = false;
    if (text.size() > limit) {
        // With a limit of 200, a longer text is cut at 197 to leave room for the dots. text[end]
        // is the first byte dropped, so the cut moves back until that byte starts a character.
        std::size_t end = limit > kEllipsis.size() ? limit - kEllipsis.size() : 0;
        while (end > 0 && IsContinuationByte(text[end])) --end;  // never split a UTF-8 character
        kept = text.substr(0, end);
        cut = true;
    }
    std::string line(kept);
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    if (cut) line += kEllipsis;
    return line;
}

void Log::Write(LogLevel level, const std::string& line) {
    if (level == LogLevel::Info) {
        if (!g_enabled) return;
        if (g_sink) return g_sink(level, line);
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        return;
    }
    if (g_sink) return g_sink(level, line);
    const char* tag = TagOf(level);
    // The tag uses up part of the limit: "warning: " takes 9 of the 200, which leaves 191 for the
    // message.
    const std::string text = OneLine(line, kLineLimit - std::char_traits<char>::length(tag));
    std::fprintf(stderr, "%s%s\n", tag, text.c_str());
}

}  // namespace tavrill

#include "engine/core/Log.h"

#include <cstdio>

namespace tavrill {
namespace {
bool g_enabled = true;
bool g_forced = false;
Log::Sink g_sink;
}  // namespace

void Log::SetEnabled(bool enabled) { g_enabled = enabled || g_forced; }
void Log::ForceEnabled(bool forced) {
    g_forced = forced;
    if (forced) g_enabled = true;
}
bool Log::IsEnabled() { return g_enabled; }
void Log::SetSink(Sink sink) { g_sink = std::move(sink); }

void Log::Write(LogLevel level, const std::string& line) {
    if (!g_enabled) return;
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::printf("%s%s\n", tag, line.c_str());
    std::fflush(stdout);
}

}  // namespace tavrill

/*
 * Turns the program's arguments into an AppOptions, or into one line of error text.
 * ParseCommandLine walks the arguments once, looking each up first among the plain switches and
 * then among the options that take the next argument as their value. The first bad argument ends
 * the walk, and the options filled in so far are returned beside the error, so a caller has to
 * look at the error first. The check that spans several options and the default data folder come
 * after the walk.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/settings/AdScript.h"

namespace tavrill {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // The whole text must be the number: "12x" leaves ptr before end, and an empty text or an
    // overflow sets ec. A leading space or plus sign is refused too, as is a minus sign for an
    // unsigned type, so "--seed -1" fails.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A finite number of seconds, 0 or more: "inf", "nan" and "1e309" are refused.
bool ParseSeconds(const std::string& text, double& out) {
    return ParseNumber(text, out) && std::isfinite(out) && out >= 0.0;
}

// How a value the user typed is quoted back: one line, never longer than this.
constexpr std::size_t kQuotedValueLimit = 60;

}  // namespace

const char* UsageLine() {
    return "usage: tavrill [--headless] [--frames N] [--seconds S] [--seed N] [--data-dir DIR] [--log] [--dev] "
           "[--scene NAME] [--popup NAME] [--report FILE] [--screenshot FILE] [--input-script FILE] [--dungeon N] "
           "[--autoplay] [--ad-script STEPS] [--shadows map|blobs|off] [--arena-mob NAME] [--arena-count N]";
}

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become
    // "/tavrill" at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tavrill";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tavrill";
    // With neither variable set, the folder is relative to the working directory.
    return "tavrill-data";
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    AppOptions& o = result.options;
    // Both tables hold pointers or references into result, so they must not outlive this call.
    // --help is a switch like the others and does not end the walk: a bad argument after it still
    // gives an error.
    const std::map<std::string, bool*> switches = {{"--headless", &o.headless},
                                                   {"--log", &o.log},
                                                   {"--dev", &o.dev},
                                                   {"--autoplay", &o.autoplay},
                                                   {"--help", &result.help}};
    using ValueParser = std::function<bool(const std::string&)>;
    const std::map<std::string, ValueParser> valued = {
        {"--frames",
         [&](const std::string& v) {
             std::int64_t n = 0;
             if (!ParseNumber(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }},
        {"--seconds",
         [&](const std::string& v) {
             double s = 0;
             if (!ParseSeconds(v, s)) return false;
             o.seconds = s;
             return true;
         }},
        {"--seed",
         [&](const std::string& v) {
             std::uint64_t n = 0;
             if (!ParseNumber(v, n)) return false;
             o.seed = n;
             return true;
         }},
        {"--data-dir", [&](const std::string& v) { return !(o.dataDir = v).empty(); }},
        {"--scene", [&](const std::string& v) { return !(o.scene = v).empty(); }},
        {"--report", [&](const std::string& v) { return !(o.reportFile = v).empty(); }},
        {"--screenshot", [&](const std::string& v) { return !(o.screenshotFile = v).empty(); }},
        {"--input-script", [&](const std::string& v) { return !(o.inputScriptFile = v).empty(); }},
        {"--ad-script",
         [&](const std::string& v) { return !v.empty() && ParseAdScript(v) && !(o.adScript = v).empty(); }},
        {"--shadows",
         [&](const std::string& v) {
             if (v != "map" && v != "blobs" && v != "off") return false;
             o.shadows = v;
             return true;
         }},
        {"--popup", [&](const std::string& v) { return !(o.popup = v).empty(); }},
        {"--dungeon",
         [&](const std::string& v) {
             // Read into 64 bits and checked against 1..99 before the cast, so the narrowing to
             // int cannot change the value.
             std::int64_t n = 0;
             if (!ParseNumber(v, n) || n < 1 || n > 99) return false;
             o.dungeon = static_cast<int>(n);
             return true;
         }},
        {"--arena-mob", [&](const std::string& v) { return !(o.arenaMob = v).empty(); }},
        {"--arena-count",
         [&](const std::string& v) {
             int n = 0;
             if (!ParseNumber(v, n) || n < 1 || n > kArenaCountLimit) return false;
             o.arenaCount = n;
             return true;
         }},
    };
    // An option given twice is simply set twice, so the last value wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto s = switches.find(arg); s != switches.end()) {
            *s->second = true;
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            result.error = "tavrill: unknown option '" + Log::OneLine(arg, kQuotedValueLimit) + "'";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = "tavrill: " + arg + " needs a value";
            return result;
        }
        // The next argument is the value whatever it looks like: "--scene --log" names a scene
        // "--log" and does not turn logging on.
        const std::string& value = args[++i];
        if (!v->second(value)) {
            result.error = "tavrill: bad value '" + Log::OneLine(value, kQuotedValueLimit) + "' for " + arg;
            return result;
        }
    }
    // Checked after the walk so that the order is free: "--arena-count 5 --scene Arena" is as good
    // as the other way round.
    if ((!o.arenaMob.empty() || o.arenaCount) && o.scene != kArenaSceneName) {
        result.error = std::string("tavrill: --arena-mob and --arena-count go with --scene ") + kArenaSceneName;
        return result;
    }
    if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
    return result;
}

}  // namespace tavrill

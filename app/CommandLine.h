#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrill {

struct AppOptions {
    bool headless = false;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::string dataDir;  // empty: the default data folder
    bool log = false;
    bool dev = false;
    std::string scene;
    std::string reportFile;
    std::string screenshotFile;
    std::string inputScriptFile;    // `--input-script FILE`: timed joystick, key, click and screenshot lines
    bool autoplay = false;          // `--autoplay`: the soak bot steers the hero
    std::string adScript;           // `--ad-script`: what each rewarded ad does (reward, close, fail[:USD])
    std::string shadows;            // `--shadows map|blobs|off`; empty: the renderer's default (map)
    std::string popup;              // `--popup NAME`: the page the "Popups" scene opens
    std::string arenaMob;           // `--arena-mob NAME` with `--scene Arena`: a `MobName` member; empty: Skeleton
    std::optional<int> arenaCount;  // `--arena-count N` with `--scene Arena`
    int dungeon = 0;                // `--dungeon N`: the first level is dungeon episode N of the saved planet
};

// The testbed scene of one arena and its enemies.
inline constexpr const char* kArenaSceneName = "Arena";
inline constexpr int kArenaCountLimit = 1000;

struct CommandLineResult {
    AppOptions options;
    std::string error;  // one line; empty when the command line is good
    bool help = false;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageLine();
std::string DefaultDataDir();

}  // namespace tavrill

#pragma once
#include <filesystem>
#include <string>

namespace tavrill {

class Engine;

struct BootOptions {
    std::string dataDir;    // where the save and the SDK stand-ins' logs live
    bool headless = false;  // no window, GL or sound device
};

// Brings up what the game stands on before its first scene opens: the build
// settings, the preferences store in the data folder, the SDK stand-ins, data
// files and every registered component type.
class GameBoot {
public:
    // False (after a clear message on standard error) when the game cannot start.
    [[nodiscard]] static bool Start(Engine& engine, const BootOptions& options);
    // Writes what is pending to disk, as the game does when it quits.
    static void Stop(Engine& engine);
};

}  // namespace tavrill

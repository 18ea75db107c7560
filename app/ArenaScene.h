#pragma once
#include <string>

#include "app/CommandLine.h"

namespace tavrill {

// `--scene Arena`: the game starts as usual, and its play scene builds the
// test arena with the enemies the flags ask for.
class ArenaScene {
public:
    static constexpr int kDefaultCount = 10;
    static constexpr const char* kDefaultMob = "Skeleton";

    static bool IsRequested(const AppOptions& options) { return options.scene == kArenaSceneName; }
    // Once the registry is up (it knows the enemy templates): arms the arena,
    // or returns the one-line usage error naming the known kinds.
    static std::string Arm(const AppOptions& options);
    static void Disarm();
};

}  // namespace tavrill

#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PrefsStore.h"

namespace tavrill {

class UserController;
class ControllerManager;

// A temporary data folder that is removed with the test.
class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// The real game, headless: the build settings, the store in a data folder,
// the registered components and the scene files, on the stepped clock.
class GameHarness {
public:
    explicit GameHarness(const std::filesystem::path& dataDir, std::uint64_t seed = 7);
    ~GameHarness();

    // Opens "StarterScene" and runs until the play scene is up.
    void Start();
    void Step(double seconds) { engine.Step(seconds); }

    ControllerManager& Registry() const;
    UserController& User() const;
    PrefsStore& Store();

    Engine engine;
};

}  // namespace tavrill

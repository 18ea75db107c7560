#include "tests/game/support/GameHarness.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/store/PrefsStore.h"
#include "game/GameBoot.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"

namespace tavrill {

TempDataDir::TempDataDir() {
    std::random_device rd;
    _path = std::filesystem::temp_directory_path() / ("tavrill-game-test-" + std::to_string(rd()));
    std::filesystem::create_directories(_path);
}

TempDataDir::~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

GameHarness::GameHarness(const std::filesystem::path& dataDir, std::uint64_t seed) {
    Random::LockSeed(seed);
    EXPECT_TRUE(GameBoot::Start(engine, {.dataDir = dataDir.string(), .headless = true}));
}

GameHarness::~GameHarness() {
    GameBoot::Stop(engine);
    Log::SetEnabled(true);
}

void GameHarness::Start() {
    SceneManager::LoadScene("StarterScene");
    Step(1.5);  // start-up, the half-second fade, the play scene's first frames
}

ControllerManager& GameHarness::Registry() const { return *ControllerManager::Instance.Get(); }
UserController& GameHarness::User() const { return *Registry().UserController; }
PrefsStore& GameHarness::Store() { return engine.Service<PrefsStore>(); }

}  // namespace tavrill

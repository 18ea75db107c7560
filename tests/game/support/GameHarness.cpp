#include "tests/game/support/GameHarness.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/settings/SettingsService.h"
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
    // Game tests never reach past this machine: the analytics service is a closed
    // local port unless a test points it at a server of its own.
    engine.Service<SettingsService>().Build.analyticsBaseUrl = Secret("http://127.0.0.1:1");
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

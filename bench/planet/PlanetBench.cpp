// A headless frame of the planet: the hero walks in a slow circle over the
// lands (gathering whatever it brushes past) while the HUD follows.
// Goal: under 0.3 ms per frame. The run fails when the hero did not walk or
// gather during the timed frames: a broken input path must not pass for a
// faster frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>

#include "app/InterfaceWiring.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/settings/AssetsFolder.h"
#include "game/GameBoot.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/world/SpawnManager.h"

using namespace tavrill;

static void BM_PlanetFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-planet-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Log::SetEnabled(false);
    const BootOptions options{.dataDir = dir.string(), .headless = true};
    {
        Engine engine;
        engine.SetFrameTime(1.0 / 60.0);
        if (!GameBoot::Start(engine, options)) {
            state.SkipWithError("the game could not boot (set TAVRILL_ASSETS)");
            return;
        }
        InterfaceWiring wiring(engine);
        SceneManager::LoadScene("StarterScene");
        for (int i = 0; i < 600 && SceneManager::GetActiveScene()->Name() != "GameplayScene"; ++i)
            engine.RunFrame(1.0 / 60.0);
        engine.Step(2.0);  // past the camera's fly-in
        GameController* game = GameController::Instance.Get();
        PlayerController* hero =
            game && game->SpawnManager() ? game->SpawnManager()->InstantiatedPlayer.Get() : nullptr;
        if (!hero) {
            state.SkipWithError("the planet has no hero");
            return;
        }
        int gathered = 0;
        auto count = [&](PlayerController*, glm::vec3, int amount) { gathered += amount; };
        auto wood = PlayerController::WoodGetheredEvent.Subscribe(count);
        auto stone = PlayerController::StoneGetheredEvent.Subscribe(count);
        auto gold = PlayerController::GoldGetheredEvent.Subscribe(count);
        glm::vec3 last = hero->GetTransform().Position();
        double walked = 0.0;
        double angle = 0.0;
        for (auto _ : state) {
            angle += 0.01;
            Input::Current().InjectGamepadAxis(950, GamepadAxis::LeftX, static_cast<float>(std::cos(angle)));
            Input::Current().InjectGamepadAxis(950, GamepadAxis::LeftY, static_cast<float>(-std::sin(angle)));
            engine.RunFrame(1.0 / 60.0);
            const glm::vec3 now = hero->GetTransform().Position();
            walked += glm::distance(now, last);
            last = now;
        }
        state.counters["walked_m"] = walked;
        state.counters["gathered"] = gathered;
        state.counters["objects"] = static_cast<double>(engine.ObjectCount());
        if (walked < 10.0)
            state.SkipWithError("the hero did not walk during the timed frames");
        else if (gathered == 0)
            state.SkipWithError("the hero gathered nothing during the timed frames");
        GameBoot::Stop(engine);
    }
    std::filesystem::remove_all(dir);
}
// A fixed count of frames (100 s of game time), so every run walks far enough to be checked.
BENCHMARK(BM_PlanetFrame)->Unit(benchmark::kMillisecond)->Iterations(6000)->Repetitions(3);

BENCHMARK_MAIN();

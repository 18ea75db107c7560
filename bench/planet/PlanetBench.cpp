// A headless frame of the planet: the hero walks in a slow circle over the
// lands (gathering whatever it brushes past) while the HUD follows.
// Goal: under 0.3 ms per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/GameBoot.h"
#include "app/InterfaceWiring.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/settings/AssetsFolder.h"

using namespace tavrill;

static void BM_PlanetFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("tavrill-planet-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Log::SetEnabled(false);
    AppOptions options;
    options.headless = true;
    options.dataDir = dir.string();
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
        double angle = 0.0;
        for (auto _ : state) {
            angle += 0.01;
            Input::Current().InjectGamepadAxis(950, GamepadAxis::LeftX, static_cast<float>(std::cos(angle)));
            Input::Current().InjectGamepadAxis(950, GamepadAxis::LeftY, static_cast<float>(-std::sin(angle)));
            engine.RunFrame(1.0 / 60.0);
        }
        state.counters["objects"] = static_cast<double>(engine.ObjectCount());
        GameBoot::Stop(engine);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlanetFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();

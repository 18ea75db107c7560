// One frame of 2,000 props of 20 kinds on a planet plus 200 UI quads, lit by
// a sun that follows the camera, with the shadow map (the default) or blob
// shadows (the cheap setting).
// The headless case is the renderer's own CPU work (culling, grouping,
// sorting, the UI pass). The GL cases need a display (xvfb-run) and time the
// wall clock of a whole frame, submission and swap: Mesa's software GL
// (llvmpipe) shades and rasterises on its own worker threads, and the swap
// waits for them, so the game thread's CPU time alone says little. The label
// names the driver and its threads; game_thread_cpu_ms is the submitting
// thread's own share.
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiBatch.h"

namespace tavrill {
namespace {

constexpr int kInstances = 2000;
constexpr int kUiElements = 200;
constexpr float kPlanet = 20.0f;

std::vector<MeshPtr> TwentyKinds() {
    std::vector<MeshPtr> kinds;
    for (int s = 0; s < PropMeshes::kTreeStages; ++s) kinds.push_back(std::make_shared<Mesh>(PropMeshes::Tree(s)));
    for (std::uint32_t seed = 1; seed <= 3; ++seed) kinds.push_back(std::make_shared<Mesh>(PropMeshes::Rock(seed)));
    for (std::uint32_t seed = 1; seed <= 2; ++seed) kinds.push_back(std::make_shared<Mesh>(PropMeshes::GoldRock(seed)));
    kinds.push_back(std::make_shared<Mesh>(PropMeshes::Building()));
    kinds.push_back(std::make_shared<Mesh>(PropMeshes::Gate()));
    kinds.push_back(std::make_shared<Mesh>(PropMeshes::Chest()));
    kinds.push_back(std::make_shared<Mesh>(PropMeshes::Coin()));
    kinds.push_back(std::make_shared<Mesh>(MeshGenerator::Icosphere(0.4f, 1)));
    kinds.push_back(std::make_shared<Mesh>(MeshGenerator::Box()));
    kinds.push_back(std::make_shared<Mesh>(MeshGenerator::Cylinder(0.3f, 1.0f, 8)));
    kinds.push_back(std::make_shared<Mesh>(MeshGenerator::Cone(0.4f, 1.0f, 8)));
    kinds.push_back(std::make_shared<Mesh>(MeshGenerator::Capsule(0.3f, 1.2f, 8, 2)));
    kinds.push_back(std::make_shared<Mesh>(MeshGenerator::Torus(0.4f, 0.12f, 12, 6)));
    return kinds;
}

// Twenty distinct boxes: the same draw calls and instances with little vertex work,
// which separates the cost of submitting from software GL's vertex shading.
std::vector<MeshPtr> TwentyBoxes() {
    std::vector<MeshPtr> kinds;
    for (int i = 0; i < 20; ++i)
        kinds.push_back(std::make_shared<Mesh>(MeshGenerator::Box(glm::vec3(0.3f + 0.02f * i))));
    return kinds;
}

void BuildPlanet(const std::vector<MeshPtr>& kinds) {
    Random::InitState(3);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPositionAndRotation({0, 10, -70}, Math::LookRotation(glm::vec3(0, -10, 70)));
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetLocalRotation(Math::Euler({10, -40, 0}));
    sun->AddComponent<DirectionalLight>()->SetFollowsCamera(true);
    GameObject* planet = GameObject::Create("Planet");
    planet
        ->AddComponent<MeshRenderer>(
            std::make_shared<Mesh>(MeshGenerator::Icosphere(kPlanet, 3, glm::vec4(0.3f, 0.6f, 0.9f, 1.0f))))
        ->SetCastsShadows(false);
    for (int i = 0; i < kInstances; ++i) {
        const glm::vec3 up = Random::OnUnitSphere();
        GameObject* prop = GameObject::Create("Prop");
        prop->GetTransform().SetPositionAndRotation(up * kPlanet, Math::FromToRotation(glm::vec3(0, 1, 0), up));
        prop->AddComponent<MeshRenderer>(kinds[i % kinds.size()]);
        prop->AddComponent<BlobShadow>()->SetRadius(0.45f);
    }
}

void FillUi(UiBatch& ui, TextureHandle atlas) {
    const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < kUiElements; ++i) {
        const float x = static_cast<float>(i % 10) * 50.0f, y = static_cast<float>(i / 10) * 45.0f;
        const UiVertex v[4] = {{{x, y}, {0, 0}, {1, 1, 1, 0.8f}},
                               {{x + 40, y}, {1, 0}, {1, 1, 1, 0.8f}},
                               {{x + 40, y + 40}, {1, 1}, {1, 1, 1, 0.8f}},
                               {{x, y + 40}, {0, 1}, {1, 1, 1, 0.8f}}};
        // Panels (white) and icons (atlas) alternate every few elements, as a HUD does.
        ui.Submit((i / 20) % 2 ? atlas : 0, v, quad);
    }
}

void Report(benchmark::State& state) {
    const RenderStats& stats = Renderer::Current().LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["ui_commands"] = stats.uiCommands;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["blob_shadows"] = stats.blobShadows;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string EnvironmentValue(const char* name, const char* unset) {
    const char* value = std::getenv(name);
    return value ? value : unset;
}

// llvmpipe's rasteriser threads default to one per core (at most 16 in the
// releases we use); mesa_glthread moves GL calls onto one more thread.
std::string DriverThreads() {
    return "LP_NUM_THREADS=" + EnvironmentValue("LP_NUM_THREADS", "unset") +
           " (cores: " + std::to_string(std::thread::hardware_concurrency()) +
           "), mesa_glthread=" + EnvironmentValue("mesa_glthread", "unset");
}

void SubmitFrames(benchmark::State& state, Window* window, const std::vector<MeshPtr>& kinds,
                  ShadowQuality shadows = ShadowQuality::Map) {
    Engine engine;
    if (window && !Renderer::Current().UseGl(*window)) {
        state.SkipWithError("GL backend did not start");
        return;
    }
    Renderer::Current().SetShadowQuality(shadows);
    Renderer::Current().SetFrustumCulling(false);  // every instance goes out, the worst case
    BuildPlanet(kinds);
    UiBatch& ui = UiBatch::Current();
    std::vector<std::uint8_t> atlas(64 * 64 * 4, 200);
    const TextureHandle atlasHandle = ui.CreateTexture(64, 64, atlas);
    Renderer::Current().RequestFrame();
    engine.StepFrames(2);  // starts, uploads
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        FillUi(ui, atlasHandle);  // the interface's share, not the renderer's: outside the time
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        Renderer::Current().Render();
        if (window) window->Swap();
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    Report(state);
    state.counters["game_thread_cpu_ms"] = cpuSeconds / static_cast<double>(state.iterations()) * 1e3;
    state.SetLabel(window ? Renderer::Current().Driver() + "; " + DriverThreads() : "headless");
}

Window* BenchWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY; run under xvfb-run");
        return nullptr;
    }
    static Window window;
    static const bool open = window.Open({"Tavrill bench", 540, 960, false, false});
    if (!open) state.SkipWithError("no window");
    return open ? &window : nullptr;
}

// The renderer's own work: culling, grouping, sorting, the UI pass.
void BM_SubmitFrameHeadless(benchmark::State& state) { SubmitFrames(state, nullptr, TwentyKinds()); }
BENCHMARK(BM_SubmitFrameHeadless)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same with blob shadows instead of the shadow map.
void BM_SubmitFrameHeadlessBlobShadows(benchmark::State& state) {
    SubmitFrames(state, nullptr, TwentyKinds(), ShadowQuality::Blobs);
}
BENCHMARK(BM_SubmitFrameHeadlessBlobShadows)->Unit(benchmark::kMillisecond)->UseManualTime();

// A whole frame through GL, swap included: wall time.
void BM_WholeFrameGl(benchmark::State& state) {
    if (Window* window = BenchWindow(state)) SubmitFrames(state, window, TwentyKinds());
}
BENCHMARK(BM_WholeFrameGl)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WholeFrameGlBlobShadows(benchmark::State& state) {
    if (Window* window = BenchWindow(state)) SubmitFrames(state, window, TwentyKinds(), ShadowQuality::Blobs);
}
BENCHMARK(BM_WholeFrameGlBlobShadows)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same draw calls and instances with little vertex work.
void BM_WholeFrameGlSmallMeshes(benchmark::State& state) {
    if (Window* window = BenchWindow(state)) SubmitFrames(state, window, TwentyBoxes());
}
BENCHMARK(BM_WholeFrameGlSmallMeshes)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace tavrill

BENCHMARK_MAIN();

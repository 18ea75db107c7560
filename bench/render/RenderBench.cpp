// CPU cost of submitting one frame: 2,000 props of 20 kinds on a planet plus
// 200 UI quads. The GL case needs a display (xvfb-run); without one only the
// headless case runs, which is the renderer's own share of the work.
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiBatch.h"
#include "engine/render/Window.h"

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
    GameObject::Create("Planet")->AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(MeshGenerator::Icosphere(kPlanet, 3, glm::vec4(0.3f, 0.6f, 0.9f, 1.0f))));
    for (int i = 0; i < kInstances; ++i) {
        const glm::vec3 up = Random::OnUnitSphere();
        GameObject* prop = GameObject::Create("Prop");
        prop->GetTransform().SetPositionAndRotation(up * kPlanet, Math::FromToRotation(glm::vec3(0, 1, 0), up));
        prop->AddComponent<MeshRenderer>(kinds[i % kinds.size()]);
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
}

void SubmitFrames(benchmark::State& state, Window* window, const std::vector<MeshPtr>& kinds) {
    Engine engine;
    if (window && !Renderer::Current().UseGl(*window)) {
        state.SkipWithError("GL backend did not start");
        return;
    }
    Renderer::Current().SetFrustumCulling(false);  // every instance goes out, the worst case
    BuildPlanet(kinds);
    UiBatch& ui = UiBatch::Current();
    std::vector<std::uint8_t> atlas(64 * 64 * 4, 200);
    const TextureHandle atlasHandle = ui.CreateTexture(64, 64, atlas);
    engine.StepFrames(2);  // starts, uploads
    for (auto _ : state) {
        state.PauseTiming();
        FillUi(ui, atlasHandle);
        state.ResumeTiming();
        Renderer::Current().Render();
        state.PauseTiming();
        if (window) window->Swap();  // the GPU's share is not the submission's
        state.ResumeTiming();
    }
    Report(state);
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
BENCHMARK(BM_SubmitFrameHeadless)->Unit(benchmark::kMillisecond);

// The whole frame through GL. Under Xvfb, Mesa's software GL shades vertices
// on the submitting thread, so this counts GPU work too.
void BM_SubmitFrameGl(benchmark::State& state) {
    if (Window* window = BenchWindow(state)) SubmitFrames(state, window, TwentyKinds());
}
BENCHMARK(BM_SubmitFrameGl)->Unit(benchmark::kMillisecond);

void BM_SubmitFrameGlSmallMeshes(benchmark::State& state) {
    if (Window* window = BenchWindow(state)) SubmitFrames(state, window, TwentyBoxes());
}
BENCHMARK(BM_SubmitFrameGlSmallMeshes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrill

BENCHMARK_MAIN();

// Opens the render showcase in a window and writes a screenshot, for looking
// at what the renderer draws:  render_showcase_demo [out.png] [frames] [lat lon distance]
// With "props" as the frame count it lines up every prop in front of the camera instead.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropMeshes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/testbed/RenderShowcase.h"

using namespace tavrill;

namespace {

// Lines up the props on a green slab for one fixed view. The camera stands at (0, 2.2, -5.5), and
// its look vector (0, -1.4, 5.5) ends at (0, 0.8, 0), a little above the middle of the front row.
void BuildPropLineup(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->GetTransform().SetPositionAndRotation({0, 2.2f, -5.5f}, Math::LookRotation(glm::vec3(0, -1.4f, 5.5f)));
    cam->AddComponent<Camera>()->SetBackgroundColor({0.09f, 0.11f, 0.24f, 1});
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Math::LookRotation(glm::normalize(glm::vec3(0.65f, -0.55f, 0.55f))));
    sun->AddComponent<DirectionalLight>();
    GameObject* ground = GameObject::Create("Ground");
    // Half the slab's 0.1 height below zero, so that a box centred on its origin has its top at y
    // = 0, where the props are placed.
    ground->GetTransform().SetPosition({0, -0.05f, 1});
    ground->AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(MeshGenerator::Box({9, 0.1f, 5}, {0.52f, 0.78f, 0.32f, 1})));
    const Mesh props[] = {PropMeshes::Tree(0), PropMeshes::Tree(1), PropMeshes::Tree(2),    PropMeshes::Tree(3),
                          PropMeshes::Tree(4), PropMeshes::Rock(),  PropMeshes::GoldRock(), PropMeshes::Building(),
                          PropMeshes::Gate(),  PropMeshes::Chest(), PropMeshes::Coin()};
    // The bound must match the number of entries in props, which is not derived here.
    for (int i = 0; i < 11; ++i) {
        GameObject* prop = GameObject::Create("Prop");
        // Six columns 1.3 apart run from -3.25 to 3.25, and the rest go in a second row behind.
        // Prop 7 has column 7 % 6 = 1, so it stands at x = -1.95, z = 1.8.
        prop->GetTransform().SetPosition({(i % 6) * 1.3f - 3.25f, 0, i < 6 ? 0.0f : 1.8f});
        prop->AddComponent<MeshRenderer>(std::make_shared<Mesh>(props[i]));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "showcase.png";
    const bool lineup = argc > 2 && std::string(argv[2]) == "props";
    const int frames = argc > 2 && !lineup ? std::atoi(argv[2]) : 30;
    Window window;
    WindowSettings settings;
    if (lineup) std::swap(settings.width, settings.height);
    if (!window.Open(settings)) return 1;
    Engine engine;
    if (!Renderer::Current().UseGl(window)) return 1;
    SceneManager::RegisterScene("Showcase", BuildRenderShowcase);
    SceneManager::RegisterScene("PropLineup", BuildPropLineup);
    SceneManager::LoadScene(lineup ? "PropLineup" : "Showcase");
    // The view needs all three numbers; with fewer, the scene's own camera placement stays. This
    // comes after LoadScene because it moves the camera that the scene made.
    if (argc > 5) {
        const float lat = std::stof(argv[3]) * Math::kDeg2Rad, lon = std::stof(argv[4]) * Math::kDeg2Rad;
        // Latitude 0 and longitude 0 give (0, 0, -distance), and a positive latitude raises the
        // eye. Looking along -eye keeps the origin in the middle.
        const glm::vec3 eye = std::stof(argv[5]) *
                              glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon));
        Camera::Main()->GetTransform().SetPositionAndRotation(eye, Math::LookRotation(-eye));
    }
    // The fixed step makes the animation time depend on the frame count and not on the machine: 30
    // frames are half a second. Closing the window ends the loop early, and the screenshot is
    // still written.
    for (int i = 0; i < frames && window.PollEvents(nullptr); ++i) {
        engine.RunFrame(1.0 / 60.0);
        window.Swap();
    }
    const RenderStats& stats = Renderer::Current().LastFrameStats();
    std::printf("draw calls %d, instances %d, triangles %zu\n", stats.drawCalls, stats.instances, stats.triangles);
    return Renderer::Current().SaveScreenshot(out) ? 0 : 1;
}

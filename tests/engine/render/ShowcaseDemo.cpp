// Opens the render showcase in a window and writes a screenshot, for looking
// at what the renderer draws:  render_showcase_demo [out.png] [frames] [lat lon distance]
#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/testbed/RenderShowcase.h"

using namespace tavrill;

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "showcase.png";
    // Text that is not a number gives 0, in which case the loop below draws no frames before the
    // screenshot.
    const int frames = argc > 2 ? std::atoi(argv[2]) : 30;
    // Declared before the engine, so it is destroyed after it and the window outlives what was set
    // up to draw into it.
    Window window;
    if (!window.Open()) return 1;
    Engine engine;
    if (!Renderer::Current().UseGl(window)) return 1;
    SceneManager::RegisterScene("Showcase", BuildRenderShowcase);
    SceneManager::LoadScene("Showcase");
    // The view changes only if all three numbers are given. At latitude and longitude 0 the eye
    // sits at (0, 0, -distance); looking along -eye keeps the origin centred.
    if (argc > 5) {
        const float lat = std::stof(argv[3]) * Math::kDeg2Rad, lon = std::stof(argv[4]) * Math::kDeg2Rad;
        const glm::vec3 eye = std::stof(argv[5]) *
                              glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon));
        Camera::Main()->GetTransform().SetPositionAndRotation(eye, Math::LookRotation(-eye));
    }
    // Closing the window ends the loop early. Each frame advances by a fixed 1/60 second, however
    // long it really took.
    for (int i = 0; i < frames && window.PollEvents(nullptr); ++i) {
        engine.RunFrame(1.0 / 60.0);
        window.Swap();
    }
    const RenderStats& stats = Renderer::Current().LastFrameStats();
    std::printf("draw calls %d, instances %d, triangles %zu\n", stats.drawCalls, stats.instances, stats.triangles);
    return Renderer::Current().SaveScreenshot(out) ? 0 : 1;
}

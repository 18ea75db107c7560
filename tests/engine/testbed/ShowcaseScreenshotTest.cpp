/*
 * Renders the showcase scene together with hand-made UI quads, then checks the saved screenshot
 * against known colours. The quads are submitted before each engine frame, and the picture is read
 * while the engine is still alive, because the checks also ask for the camera's background and the
 * window's size. UI positions are written for a 540x960 layout and scaled to the screenshot's real
 * size when sampled.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/testbed/RenderShowcase.h"
#include "engine/ui/UiBatch.h"
#include "tests/support/PngImage.h"

namespace tavrill {
namespace {

using Pixel = test::Rgba;
using Screenshot = test::PngImage;

bool Near(Pixel p, glm::vec4 c, int tolerance) {
    return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tolerance &&
           std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tolerance &&
           std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tolerance;
}

TEST(ShowcaseScreenshot, DrawsThePlanetOverTheSky) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    Window window;
    ASSERT_TRUE(window.Open());
    {
        Engine engine;
        ASSERT_TRUE(Renderer::Current().UseGl(window));
        SceneManager::RegisterScene("Showcase", BuildRenderShowcase);
        SceneManager::LoadScene("Showcase");
        // A HUD-like strip, to see the UI drawn over the scene.
        UiBatch& ui = UiBatch::Current();
        const UiVertex strip[4] = {{{20, 900}, {0, 0}, {1, 1, 1, 0.9f}},
                                   {{520, 900}, {1, 0}, {1, 1, 1, 0.9f}},
                                   {{520, 940}, {1, 1}, {1, 1, 1, 0.9f}},
                                   {{20, 940}, {0, 1}, {1, 1, 1, 0.9f}}};
        // Two triangles sharing the diagonal from corner 0 to corner 2; both quads list their
        // corners in the same order, so they share these indices.
        const std::uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        // A 2x2 texture, rows top to bottom: red green / blue white, drawn big at the top right.
        const std::uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        const TextureHandle checker = ui.CreateTexture(2, 2, texels, false);
        const UiVertex icon[4] = {{{400, 40}, {0, 0}, {1, 1, 1, 1}},
                                  {{500, 40}, {1, 0}, {1, 1, 1, 1}},
                                  {{500, 140}, {1, 1}, {1, 1, 1, 1}},
                                  {{400, 140}, {0, 1}, {1, 1, 1, 1}}};
        for (int frame = 0; frame < 30; ++frame) {
            ASSERT_TRUE(window.PollEvents(nullptr));
            // Both quads are submitted again for each frame, ahead of RunFrame, so that the last
            // frame, the one captured, contains them too.
            ui.Submit(0, strip, quad);
            ui.Submit(checker, icon, quad);
            engine.RunFrame(1.0 / 60.0);
            window.Swap();
        }
        EXPECT_LT(Renderer::Current().LastFrameStats().drawCalls, 100);

        // Setting this variable chooses where the picture goes and also keeps it; otherwise it
        // goes to the temp folder and is removed at the end.
        const char* keep = std::getenv("TAVRILL_SHOWCASE_PNG");
        const std::string path =
            keep ? keep : (std::filesystem::temp_directory_path() / "tavrill_showcase.png").string();
        ASSERT_TRUE(Renderer::Current().SaveScreenshot(path));
        Screenshot shot(path);
        ASSERT_TRUE(shot.Loaded());
        EXPECT_EQ(shot.Width(), window.DrawableSize().x);
        EXPECT_EQ(shot.Height(), window.DrawableSize().y);

        const glm::vec4 sky = Camera::Main()->BackgroundColor();
        const int w = shot.Width(), h = shot.Height();
        // The lower pair sits at five sixths of the height, not in the real corners, to stay clear
        // of the UI strip: in a 960-high shot that is y = 800, while the strip starts at 900.
        for (auto [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h / 2 + h / 3}, {w - 2, h / 2 + h / 3}})
            EXPECT_TRUE(Near(shot.At(x, y), sky, 6)) << "corner " << x << "," << y;

        // The middle is the planet: sea blue or land green, clearly brighter than the sky.
        int planet = 0, samples = 0;
        // Samples a grid with 8-pixel steps over the middle third of the width and fifth of the
        // height. A 540x960 shot gives 23 columns and 25 rows, 575 samples, of which more than 460
        // must look like planet.
        for (int y = h / 2 - h / 10; y <= h / 2 + h / 10; y += 8)
            for (int x = w / 2 - w / 6; x <= w / 2 + w / 6; x += 8) {
                const Pixel p = shot.At(x, y);
                ++samples;
                const bool sea = p.b > 120 && p.b > p.r + 40;
                const bool land = p.g > 100 && p.g > p.b;
                planet += sea || land;
            }
        EXPECT_GT(planet, samples * 8 / 10);
        // The UI strip is drawn on top, near white.
        const Pixel hud = shot.At(w / 2, 920 * h / 960);
        // The strip is white at 0.9 alpha, so some of the scene shows through; an average above
        // 220 per channel allows for that.
        EXPECT_GT(hud.r + hud.g + hud.b, 3 * 220);
        // The texture lands the right way up and round.
        struct Expected {
            int x, y;
            Pixel color;
        };
        // The icon is 100 units wide from (400, 40), so each texel covers 50 units and these
        // points are the texel centres. Four different colours reveal a flip on either axis.
        for (const Expected& e : {Expected{425, 65, {255, 0, 0}}, Expected{475, 65, {0, 255, 0}},
                                  Expected{425, 115, {0, 0, 255}}, Expected{475, 115, {255, 255, 255}}}) {
            const Pixel p = shot.At(e.x * w / 540, e.y * h / 960);
            EXPECT_TRUE(Near(p, glm::vec4(e.color.r, e.color.g, e.color.b, 255) / 255.0f, 3))
                << "texel at " << e.x << "," << e.y << " is " << p.r << "," << p.g << "," << p.b;
        }
        if (!keep) std::filesystem::remove(path);
    }
}

}  // namespace
}  // namespace tavrill

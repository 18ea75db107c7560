/*
 * Runs the registered Showcase scene in a real window, saves a screenshot and judges the picture
 * by its pixels. The engine lives only in an inner scope, so whatever the checks need from the
 * scene is copied out before it closes. The checks then read the PNG alone: sky in the top
 * corners, a lit and coloured middle, and gold text in the title's band.
 */
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/testbed/ShowcaseScene.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/PngImage.h"

namespace tavrill {
namespace {

using test::PngImage;
using Rgb = test::Rgba;

// The blue limit is what rejects white text, which would pass the red and green limits.
bool IsGoldText(Rgb p) { return p.r > 200 && p.g > 150 && p.b < 140; }

TEST(ShowcaseSceneTest, DrawsSkyPlanetAndTheWidgetPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    Window window;
    ASSERT_TRUE(window.Open());
    const std::string path = (std::filesystem::temp_directory_path() / "tavrill_testbed_showcase.png").string();
    glm::vec4 sky{0.0f};
    {
        Engine engine;
        ASSERT_TRUE(Renderer::Current().UseGl(window));
        UiSystem::Current().SetScreenSize(window.DrawableSize());
        RegisterTestbedScenes();
        SceneManager::LoadScene("Showcase");
        // Forty frames of 1/60 s let about 0.67 s of scene time pass before the picture is taken.
        for (int frame = 0; frame < 40; ++frame) {
            ASSERT_TRUE(window.PollEvents(nullptr));
            engine.RunFrame(1.0 / 60.0);
            window.Swap();
        }
        sky = Camera::Main()->BackgroundColor();
        ASSERT_TRUE(Renderer::Current().SaveScreenshot(path));
    }
    PngImage shot(path);
    ASSERT_TRUE(shot.Loaded());
    const int w = shot.Width(), h = shot.Height();
    // The corners show the sky, not the planet or the panel.
    for (auto [x, y] : {std::pair{2, 2}, {w - 3, 2}}) {
        Rgb p = shot.At(x, y);
        // Red and blue differences are added up and may reach 89 together, which leaves room for
        // shading in the sky; green is not compared.
        EXPECT_LT(std::abs(p.r - static_cast<int>(sky.r * 255)) + std::abs(p.b - static_cast<int>(sky.b * 255)), 90)
            << x << "," << y;
    }
    // The planet fills the middle with lit, coloured ground.
    Rgb middle = shot.At(w / 2, h / 2);
    EXPECT_GT(middle.Brightness(), 120);
    // Fails only when all three channels are equal, that is, when the pixel is grey.
    EXPECT_NE(middle.r == middle.g && middle.g == middle.b, true);
    // The gold title stands in its band near the top.
    int gold = 0;
    const int top = static_cast<int>(Showcase::kTitleTop * h), bottom = static_cast<int>(Showcase::kTitleBottom * h);
    for (int y = top; y < bottom; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x) gold += IsGoldText(shot.At(x, y)) ? 1 : 0;
    EXPECT_GT(gold, 200) << "no title text where the label is";
    int goldInSky = 0;
    // A control for the gold count: a strip at the left edge, as tall as the title band, must hold
    // no gold pixel. Otherwise the colour test could be matching background.
    for (int y = h / 3; y < h / 3 + (bottom - top); ++y)
        for (int x = 2; x < 40; ++x) goldInSky += IsGoldText(shot.At(x, y)) ? 1 : 0;
    EXPECT_EQ(goldInSky, 0);
}

}  // namespace
}  // namespace tavrill

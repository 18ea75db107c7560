/*
 * Opens a real window and checks that a close request both reaches the event callback and makes
 * polling return false.
 */
#include <cstdlib>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/Window.h"

namespace tavrill {
namespace {

TEST(Window, PollEventsForwardsEventsAndReportsTheClose) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
    Window window;
    ASSERT_TRUE(window.Open({"Tavrill test", 300, 200, true, false}));
    EXPECT_EQ(window.Size(), glm::ivec2(300, 200));
    // Pushed by hand into SDL's queue, so the test needs nobody to close the window.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    bool sawQuit = false;
    EXPECT_FALSE(window.PollEvents([&](const SDL_Event& e) { sawQuit = sawQuit || e.type == SDL_QUIT; }));
    EXPECT_TRUE(sawQuit);
}

}  // namespace
}  // namespace tavrill

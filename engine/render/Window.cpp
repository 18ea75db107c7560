/*
 * Owns an SDL window and its GL 3.3 core context. Open starts the video subsystem, then creates
 * the window and the context; Close releases them in reverse. The caller then polls events and
 * swaps buffers each frame, and a close request is remembered until the next successful Open.
 */
#include "engine/render/Window.h"

#include <cstdlib>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace tavrill {

Window::~Window() { Close(); }

bool Window::Open(const WindowSettings& settings) {
    if (_window) return true;
    // The final 0 keeps a value the user already set in the environment.
    if (settings.threadedGl) setenv("mesa_glthread", "true", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error("Window: SDL video failed to start: ", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!_window) {
        Log::Error("Window: could not open: ", SDL_GetError());
        // Close quits the subsystem only when a window exists, so this path has to balance the
        // init itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        Log::Error("Window: no GL 3.3 core context: ", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    _closeRequested = false;
    return true;
}

void Window::Close() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    _context = nullptr;
    // The check makes a repeated Close do nothing, as when the destructor follows an explicit
    // call, and keeps subsystem inits and quits paired.
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    _window = nullptr;
}

// Empties the whole queue and passes on every event, quit requests included. An empty handler is
// allowed.
bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) _closeRequested = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
        if (handler) handler(event);
    }
    return !_closeRequested;
}

void Window::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

void Window::SetFullScreen(bool fullScreen) {
    if (!_window || fullScreen == _fullScreen) return;
    if (SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: full screen could not be ", fullScreen ? "entered" : "left", ": ", SDL_GetError());
        return;
    }
    // Recorded only after SDL succeeds, so a failed switch can be tried again.
    _fullScreen = fullScreen;
}

// Measured in pixels, where Size uses window units: at a high-DPI scale of 2, a 540 by 960 window
// gives 1080 by 1920 here.
glm::ivec2 Window::DrawableSize() const {
    if (!_window) return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    if (!_window) return {0, 0};
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

}  // namespace tavrill

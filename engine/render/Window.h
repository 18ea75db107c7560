#pragma once
#include <functional>
#include <string>

#include <glm/vec2.hpp>

union SDL_Event;
struct SDL_Window;

namespace tavrill {

struct WindowSettings {
    std::string title = "Tavrill";
    int width = 540;  // portrait by default, as on a phone
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    // Asks Mesa to run its GL driver on a thread of its own, so the game thread
    // only queues commands (with software GL that thread also shades vertices).
    // Other drivers ignore it; an explicit mesa_glthread in the environment wins.
    bool threadedGl = true;
};

// The game's SDL window with its GL 3.3 core context. Create it before the
// engine and keep it until the engine is gone (the renderer draws into it).
// The app's loop: PollEvents (forwarding to input), engine.RunFrame(dt), Swap.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False, with a log line, when SDL or the GL context cannot start (no display).
    [[nodiscard]] bool Open(const WindowSettings& settings = {});
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // Hands every pending event to handler; false once the user closed the window.
    bool PollEvents(const std::function<void(const SDL_Event&)>& handler);
    void Swap();

    // Desktop full screen at the display's own resolution, or back to the window.
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return _fullScreen; }

    glm::ivec2 DrawableSize() const;  // pixels, which may differ from the window size on high-DPI screens
    glm::ivec2 Size() const;
    SDL_Window* Handle() const { return _window; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _closeRequested = false;
    bool _fullScreen = false;
};

}  // namespace tavrill

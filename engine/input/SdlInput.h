#pragma once
#include <cstdint>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

union SDL_Event;
struct _SDL_GameController;

namespace tavrill {

class Input;

// Turns SDL's events into Input's injection calls. The window loop calls
// SdlInput::HandleEvent for every event it polls and needs nothing else:
// keys (by scancode), mouse, fingers (SDL's mouse-from-touch and
// touch-from-mouse copies are skipped), typed text, game controllers with hot-plug and
// rumble, focus loss. The app initialises SDL_INIT_GAMECONTROLLER with its
// window so pads already plugged in announce themselves.
class SdlInput : public EngineService {
public:
    static SdlInput& Current() { return Engine::Current().Service<SdlInput>(); }
    static void HandleEvent(const SDL_Event& event) { Current().Handle(event); }

    SdlInput();
    ~SdlInput() override;

    void Handle(const SDL_Event& event);
    // Window size in SDL's coordinates and in pixels (they differ on high-DPI
    // screens). Read from the window itself when it exists; tests set it.
    void SetWindowMetrics(glm::ivec2 windowSize, glm::ivec2 pixelSize);
    // Closes the pads; call before SDL_Quit if the engine outlives SDL.
    void CloseControllers();

private:
    void HandleWindowEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void HandleController(const SDL_Event& event);
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    bool RumbleAll(float strength01, int milliseconds);
    glm::vec2 ToPixels(float windowX, float windowY, std::uint32_t windowId);
    glm::vec2 FingerToPixels(float x01, float y01, std::uint32_t windowId);
    void ReadMetricsFrom(std::uint32_t windowId);

    Input* _input;
    std::unordered_map<int, _SDL_GameController*> _controllers;  // by joystick instance id
    glm::vec2 _windowSize{0.0f};
    glm::vec2 _pixelSize{0.0f};
};

}  // namespace tavrill

/*
 * Translates SDL events into Input's injection calls. Handle sorts each event by type to a window,
 * key, mouse, finger or controller handler, which converts SDL's codes and coordinates and queues
 * the result in Input; no key or pointer state is kept here. What is kept is the open controllers
 * by instance id, used for closing and rumble, and the window and pixel sizes that turn positions
 * into pixels. Rumble runs the other way, from Input through a handler installed at construction
 * and removed at destruction.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace tavrill {
namespace {

// The ranges rely on SDL numbering these scancodes in a row, as Key does: SDL_SCANCODE_D is three
// after SDL_SCANCODE_A, so it becomes Key::A + 3, which is Key::D.
Key KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // SDL places 0 after 9, whereas Key places Digit0 before Digit1, so 0 is handled in the switch
    // below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return Key::Shift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return Key::Control;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return Key::Alt;
        default:
            return Key::None;
    }
}

PointerButton ButtonOf(Uint8 button) {
    if (button == SDL_BUTTON_RIGHT) return PointerButton::Right;
    if (button == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return PointerButton::Left;
}

GamepadAxis AxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::RightTrigger;
        default:
            // Count stands for no axis; HandleController must drop it, since Input's Index asserts
            // on it.
            return GamepadAxis::Count;
    }
}

// SDL's button order is ours; anything newer (paddles, touchpad) is ignored.
bool ButtonOf(Uint8 button, GamepadButton& out) {
    if (button >= static_cast<Uint8>(GamepadButton::Count)) return false;
    out = static_cast<GamepadButton>(button);
    return true;
}

}  // namespace

// ButtonOf casts the number straight across, so the two orders must agree; this stops the build if
// DpadRight, the last button, shifts.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(GamepadButton::DpadRight));

// Input was created first (here, or before), so it outlives this adapter.
SdlInput::SdlInput() : _input(&Input::Current()) {
    _input->SetRumbleHandler([this](float s, int ms) { return RumbleAll(s, ms); });
}

SdlInput::~SdlInput() {
    // The handler captures this, so it is withdrawn before the controllers it uses are closed.
    _input->SetRumbleHandler({});
    CloseControllers();
}

void SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event);
            break;
        case SDL_TEXTINPUT:
            _input->InjectText(event.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleController(event);
            break;
        default:
            break;
    }
}

void SdlInput::SetWindowMetrics(glm::ivec2 windowSize, glm::ivec2 pixelSize) {
    _windowSize = windowSize;
    _pixelSize = pixelSize;
}

void SdlInput::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Releases may go to another window once focus is gone, so everything lets go now
            // rather than staying held.
            _input->InjectReleaseAll();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The event's size serves for both metrics until ReadMetricsFrom replaces them with
            // the real pair; if it cannot, positions scale by 1.
            _windowSize = {event.window.data1, event.window.data2};
            _pixelSize = _windowSize;
            ReadMetricsFrom(event.window.windowID);
            break;
        default:
            break;
    }
}

void SdlInput::HandleKey(const SDL_Event& event) {
    if (event.key.repeat) return;
    Key key = KeyOf(event.key.keysym.scancode);
    if (key == Key::None) return;
    auto& input = *_input;
    event.type == SDL_KEYDOWN ? input.InjectKeyDown(key) : input.InjectKeyUp(key);
}

void SdlInput::HandleMouse(const SDL_Event& event) {
    auto& input = *_input;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger itself is handled
        input.InjectPointerMove(ToPixels(float(event.motion.x), float(event.motion.y), event.motion.windowID));
        return;
    }
    // Same filter as for motion: without it a tap would arrive both as a touch and as a click.
    if (event.button.which == SDL_TOUCH_MOUSEID) return;
    glm::vec2 at = ToPixels(float(event.button.x), float(event.button.y), event.button.windowID);
    PointerButton button = ButtonOf(event.button.button);
    event.type == SDL_MOUSEBUTTONDOWN ? input.InjectPointerDown(at, button) : input.InjectPointerUp(at, button);
}

void SdlInput::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // a mouse pretending to be a finger
    glm::vec2 at = FingerToPixels(f.x, f.y, f.windowID);
    auto& input = *_input;
    if (event.type == SDL_FINGERDOWN)
        input.InjectTouchBegin(f.fingerId, at);
    else if (event.type == SDL_FINGERMOTION)
        input.InjectTouchMove(f.fingerId, at);
    else
        input.InjectTouchEnd(f.fingerId, at);
}

void SdlInput::HandleController(const SDL_Event& event) {
    auto& input = *_input;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            GamepadAxis axis = AxisOf(event.caxis.axis);
            // SDL axis values run from -32768 to 32767, so the lowest divides to just under -1 and
            // is raised to -1.
            if (axis != GamepadAxis::Count)
                input.InjectGamepadAxis(event.caxis.which, axis, std::max(event.caxis.value / 32767.0f, -1.0f));
            break;
        }
        default: {
            GamepadButton button;
            if (ButtonOf(event.cbutton.button, button))
                input.InjectGamepadButton(event.cbutton.which, button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
    }
}

// The added event carries a device index, while later controller events carry an instance id. The
// map and Input are therefore keyed by the instance id read from the opened pad.
void SdlInput::OpenController(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning("input: could not open game controller ", deviceIndex, ": ", SDL_GetError());
        return;
    }
    int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (_controllers.count(id)) {  // announced twice (plugged in before and after init)
        // SDL counts opens of the same controller, so this drops only the extra one and the stored
        // handle stays open.
        SDL_GameControllerClose(pad);
        return;
    }
    _controllers[id] = pad;
    _input->InjectGamepadAdded(id);
    Log::Info("input: game controller '", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?",
              "' connected");
}

void SdlInput::CloseController(int instanceId) {
    _input->InjectGamepadRemoved(instanceId);
    auto it = _controllers.find(instanceId);
    if (it == _controllers.end()) return;
    SDL_GameControllerClose(it->second);
    _controllers.erase(it);
}

void SdlInput::CloseControllers() {
    // Once the controller subsystem has shut down, SDL has already closed the handles, so they are
    // only forgotten.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (auto& [id, pad] : _controllers) SDL_GameControllerClose(pad);
    _controllers.clear();
}

bool SdlInput::RumbleAll(float strength01, int milliseconds) {
    // Input::Rumble has clamped the strength to 0..1, so the product fits 16 bits: 0.5 gives 32767
    // and 1 gives 65535.
    auto motor = static_cast<Uint16>(strength01 * 0xFFFF);
    bool taken = false;
    // Using |= reaches every pad even after one has accepted, where || would stop at the first.
    for (auto& [id, pad] : _controllers)
        taken |= SDL_GameControllerRumble(pad, motor, motor, static_cast<Uint32>(milliseconds)) == 0;
    return taken;
}

// Window units and pixels differ on high-density displays: with an 800-wide window of 1600 pixels,
// x = 100 becomes 200. The metrics are read on first use, and while they stay unknown positions
// pass through unchanged.
glm::vec2 SdlInput::ToPixels(float windowX, float windowY, std::uint32_t windowId) {
    if (_windowSize.x <= 0.0f) ReadMetricsFrom(windowId);
    glm::vec2 scale = _windowSize.x > 0.0f && _windowSize.y > 0.0f ? _pixelSize / _windowSize : glm::vec2(1.0f);
    return glm::vec2(windowX, windowY) * scale;
}

glm::vec2 SdlInput::FingerToPixels(float x01, float y01, std::uint32_t windowId) {
    if (_pixelSize.x <= 0.0f) ReadMetricsFrom(windowId);
    return glm::vec2(x01, y01) * _pixelSize;
}

void SdlInput::ReadMetricsFrom(std::uint32_t windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    // All four sizes must be positive, so a failed or empty reading keeps the earlier metrics
    // instead of replacing them with zeros.
    if (w > 0 && h > 0 && pw > 0 && ph > 0) SetWindowMetrics({w, h}, {pw, ph});
}

}  // namespace tavrill

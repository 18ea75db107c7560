#pragma once
#include <bitset>
#include <cassert>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace tavrill {

class VirtualJoystick;

enum class PointerButton { Left, Right, Middle, Count };
enum class TouchPhase { Began, Moved, Stationary, Ended };

// A finger on the screen. Positions are screen pixels, origin top-left, y down.
struct Touch {
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
    glm::vec2 startPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    bool claimed = false;  // the press landed on the interface; the joystick leaves it alone
};

// A press, drag or release of the left mouse button or a finger, handed to
// the pointer router as it is applied.
struct PointerAction {
    enum class Type { Down, Move, Up };
    static constexpr std::int64_t kMouse = -1;  // pointerId of the mouse; fingers use their own id
    Type type = Type::Down;
    std::int64_t pointerId = kMouse;
    glm::vec2 position{0.0f};
};

// Keyboard, pointer, touch and gamepads as the frame sees them. Whatever is
// injected (by the SDL adapter, or directly by tests and the bot) is queued
// and applied in order at the next Stage::FrameStart, so a whole frame reads
// one consistent state and a press and release between two frames still
// counts as pressed that frame. Virtual joysticks are updated right after.
class Input : public EngineService {
public:
    static Input& Current() { return Engine::Current().Service<Input>(); }

    Input();
    ~Input() override;

    // Injection
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    void InjectPointerMove(glm::vec2 position);
    void InjectPointerDown(glm::vec2 position, PointerButton button = PointerButton::Left);
    void InjectPointerUp(glm::vec2 position, PointerButton button = PointerButton::Left);
    void InjectTouchBegin(std::int64_t finger, glm::vec2 position);
    void InjectTouchMove(std::int64_t finger, glm::vec2 position);
    void InjectTouchEnd(std::int64_t finger, glm::vec2 position);
    void InjectGamepadAdded(int pad);
    void InjectGamepadRemoved(int pad);
    // An axis or button of a pad that was never added adds it.
    void InjectGamepadAxis(int pad, GamepadAxis axis, float value);
    void InjectGamepadButton(int pad, GamepadButton button, bool down);
    void InjectText(std::string utf8);
    // Focus lost: every key, button and finger lets go.
    void InjectReleaseAll();

    // Keyboard
    bool IsKeyHeld(Key key) const { return _keys.held[Index(key)]; }
    bool WasKeyPressed(Key key) const { return _keys.pressed[Index(key)]; }    // this frame
    bool WasKeyReleased(Key key) const { return _keys.released[Index(key)]; }  // this frame

    // Pointer (mouse), screen pixels
    glm::vec2 PointerPosition() const { return _pointerPosition; }
    glm::vec2 PointerPressPosition() const { return _pointerPressPosition; }  // where the last left press landed
    bool IsPointerHeld(PointerButton b = PointerButton::Left) const { return _pointer.held[Index(b)]; }
    bool WasPointerPressed(PointerButton b = PointerButton::Left) const { return _pointer.pressed[Index(b)]; }
    bool WasPointerReleased(PointerButton b = PointerButton::Left) const { return _pointer.released[Index(b)]; }

    // The press that started the current left-button hold landed on the interface.
    bool IsPointerClaimed() const { return _pointerClaimed; }

    // Sees every pointer action at FrameStart, in order; returning true for a
    // Down claims that press for the interface (the app routes them to the UI
    // here, so a button over the joystick area does not also steer).
    void SetPointerRouter(std::function<bool(const PointerAction&)> router) { _router = std::move(router); }

    // Text typed since the previous frame (UTF-8), for text fields.
    const std::string& TypedText() const { return _typedText; }

    // Fingers down this frame, plus those lifted this frame (phase Ended).
    const std::vector<Touch>& Touches() const { return _touches; }
    const Touch* FindTouch(std::int64_t finger) const;

    // Gamepads, by the id they were added with.
    std::vector<int> Gamepads() const;
    bool IsGamepadConnected(int pad) const { return FindPad(pad) != nullptr; }
    float GamepadAxisValue(int pad, GamepadAxis axis) const;
    bool IsGamepadButtonHeld(int pad, GamepadButton button) const;
    bool WasGamepadButtonPressed(int pad, GamepadButton button) const;
    bool WasGamepadButtonReleased(int pad, GamepadButton button) const;
    // The left stick pushed furthest among the connected pads (y down), zero without pads.
    glm::vec2 StrongestLeftStick() const;

    // Shakes the pads; returns whether one took it. The SDL adapter installs
    // the handler; without one (headless, no pad) nothing rumbles.
    bool Rumble(float strength01, int milliseconds);
    void SetRumbleHandler(std::function<bool(float, int)> handler) { _rumble = std::move(handler); }

    // Joysticks register themselves while enabled.
    void AddJoystick(VirtualJoystick* joystick);
    void RemoveJoystick(VirtualJoystick* joystick);

private:
    template <std::size_t N>
    struct Buttons {
        std::bitset<N> held, pressed, released;
        void Set(std::size_t i, bool down) {
            if (held[i] == down) return;  // key repeat and doubled events change nothing
            held[i] = down;
            (down ? pressed : released)[i] = true;
        }
        void ClearEdges() {
            pressed.reset();
            released.reset();
        }
        void ReleaseAll() {
            released |= held;
            held.reset();
        }
    };
    struct Pad {
        int id = 0;
        float axes[static_cast<int>(GamepadAxis::Count)] = {};
        Buttons<static_cast<std::size_t>(GamepadButton::Count)> buttons;
    };
    enum class Kind {
        KeyDown,
        KeyUp,
        PointerMove,
        PointerDown,
        PointerUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        PadAdded,
        PadRemoved,
        PadAxis,
        PadButtonDown,
        PadButtonUp,
        ReleaseAll,
        Text
    };
    struct Queued {
        Kind kind;
        int code = 0;         // key, button or axis
        std::int64_t id = 0;  // finger or pad
        glm::vec2 position{0.0f};
        float value = 0.0f;
        std::string text = {};
    };

    template <class E>
    static std::size_t Index(E e) {
        assert(e >= E{} && e < E::Count && "Input: pass a real key, button or axis, not Count or a cast integer");
        return static_cast<std::size_t>(e);
    }
    void BeginFrame();
    void Apply(const Queued& e);
    void ApplyPointer(const Queued& e);
    void ApplyTouch(const Queued& e);
    bool Route(PointerAction::Type type, std::int64_t pointerId, glm::vec2 position);
    Pad& PadFor(int id);
    const Pad* FindPad(int id) const;
    void ReleaseEverything();

    Engine* _engine;
    Engine::SystemId _system;
    std::vector<Queued> _queue;
    Buttons<static_cast<std::size_t>(Key::Count)> _keys;
    Buttons<static_cast<std::size_t>(PointerButton::Count)> _pointer;
    glm::vec2 _pointerPosition{0.0f};
    glm::vec2 _pointerPressPosition{0.0f};
    bool _pointerClaimed = false;
    std::function<bool(const PointerAction&)> _router;
    std::string _typedText;
    std::vector<Touch> _touches;
    std::vector<Pad> _pads;
    std::vector<VirtualJoystick*> _joysticks;
    std::function<bool(float, int)> _rumble;
};

}  // namespace tavrill

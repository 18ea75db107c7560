/*
 * Turns injected device events into per-frame state. The Inject methods only append to a queue;
 * BeginFrame, registered at construction as an engine system, first ages last frame's state, then
 * passes each queued event to Apply, and then updates the joysticks. Apply changes the keyboard,
 * pointer, touch, pad and text state, and left-button and finger actions also go through the
 * router, which can claim a press. The query methods read what Apply left, so an injected event is
 * invisible to them until the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/VirtualJoystick.h"

namespace tavrill {
namespace {
// Input is read before anything else in the frame.
constexpr int kInputOrder = -1000;
}  // namespace

Input::Input() : _engine(&Engine::Current()) {
    _system = _engine->AddSystem(
        Stage::FrameStart, [this] { BeginFrame(); }, kInputOrder);
}

// The system's callback captures this, so it has to be removed before the object goes away.
Input::~Input() { _engine->RemoveSystem(_system); }

void Input::InjectKeyDown(Key key) { _queue.push_back({Kind::KeyDown, static_cast<int>(Index(key))}); }
void Input::InjectKeyUp(Key key) { _queue.push_back({Kind::KeyUp, static_cast<int>(Index(key))}); }
void Input::InjectPointerMove(glm::vec2 p) { _queue.push_back({Kind::PointerMove, 0, 0, p}); }
void Input::InjectPointerDown(glm::vec2 p, PointerButton b) {
    _queue.push_back({Kind::PointerDown, static_cast<int>(Index(b)), 0, p});
}
void Input::InjectPointerUp(glm::vec2 p, PointerButton b) {
    _queue.push_back({Kind::PointerUp, static_cast<int>(Index(b)), 0, p});
}
void Input::InjectTouchBegin(std::int64_t f, glm::vec2 p) { _queue.push_back({Kind::TouchBegin, 0, f, p}); }
void Input::InjectTouchMove(std::int64_t f, glm::vec2 p) { _queue.push_back({Kind::TouchMove, 0, f, p}); }
void Input::InjectTouchEnd(std::int64_t f, glm::vec2 p) { _queue.push_back({Kind::TouchEnd, 0, f, p}); }
void Input::InjectGamepadAdded(int pad) { _queue.push_back({Kind::PadAdded, 0, pad}); }
void Input::InjectGamepadRemoved(int pad) { _queue.push_back({Kind::PadRemoved, 0, pad}); }
void Input::InjectGamepadAxis(int pad, GamepadAxis axis, float value) {
    _queue.push_back({Kind::PadAxis, static_cast<int>(Index(axis)), pad, {}, value});
}
void Input::InjectGamepadButton(int pad, GamepadButton button, bool down) {
    _queue.push_back({down ? Kind::PadButtonDown : Kind::PadButtonUp, static_cast<int>(Index(button)), pad});
}
void Input::InjectReleaseAll() { _queue.push_back({Kind::ReleaseAll}); }

void Input::InjectText(std::string utf8) {
    Queued e{Kind::Text};
    e.text = std::move(utf8);
    _queue.push_back(std::move(e));
}

// Edges and typed text last one frame, so they are cleared before new events are applied; clearing
// afterwards would wipe what this frame should report. Held flags are left alone.
void Input::BeginFrame() {
    _typedText.clear();
    _keys.ClearEdges();
    _pointer.ClearEdges();
    for (Pad& pad : _pads) pad.buttons.ClearEdges();
    // Ended touches go first, because the loop below would turn them back into Stationary ones and
    // a lifted finger would never leave the list.
    std::erase_if(_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : _touches) t.phase = TouchPhase::Stationary;

    // Applying from a moved-out queue lets a router callback inject events without disturbing this
    // loop; they wait for the next frame.
    auto queue = std::move(_queue);
    _queue.clear();
    for (const Queued& e : queue) Apply(e);

    // The copy keeps iteration valid when the list changes, and the search in the live list skips
    // a joystick removed earlier in this pass.
    auto joysticks = _joysticks;  // a joystick may disable itself while updating
    for (VirtualJoystick* j : joysticks)
        if (std::find(_joysticks.begin(), _joysticks.end(), j) != _joysticks.end()) j->UpdateFromInput(*this);
}

void Input::Apply(const Queued& e) {
    const auto code = static_cast<std::size_t>(e.code);
    switch (e.kind) {
        case Kind::KeyDown:
            _keys.Set(code, true);
            break;
        case Kind::KeyUp:
            _keys.Set(code, false);
            break;
        case Kind::PointerMove:
        case Kind::PointerDown:
        case Kind::PointerUp:
            ApplyPointer(e);
            break;
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd:
            ApplyTouch(e);
            break;
        case Kind::PadAdded:
            PadFor(static_cast<int>(e.id));
            break;
        case Kind::PadRemoved:
            // Held buttons vanish with the pad, so no released edge is reported for them.
            std::erase_if(_pads, [&](const Pad& p) { return p.id == e.id; });
            break;
        case Kind::PadAxis:
            PadFor(static_cast<int>(e.id)).axes[code] = std::clamp(e.value, -1.0f, 1.0f);
            break;
        case Kind::PadButtonDown:
        case Kind::PadButtonUp:
            PadFor(static_cast<int>(e.id)).buttons.Set(code, e.kind == Kind::PadButtonDown);
            break;
        case Kind::ReleaseAll:
            ReleaseEverything();
            break;
        case Kind::Text:
            _typedText += e.text;
            break;
    }
}

// The router is called for every action passed here, but its answer counts only for a Down;
// without a router nothing is claimed.
bool Input::Route(PointerAction::Type type, std::int64_t pointerId, glm::vec2 position) {
    return _router && _router(PointerAction{type, pointerId, position}) && type == PointerAction::Type::Down;
}

void Input::ApplyPointer(const Queued& e) {
    _pointerPosition = e.position;
    const bool left = e.code == static_cast<int>(PointerButton::Left);
    if (e.kind == Kind::PointerMove) {
        // Bare hovering is not routed, only a drag with the left button held.
        if (_pointer.held[Index(PointerButton::Left)])
            Route(PointerAction::Type::Move, PointerAction::kMouse, e.position);
        return;
    }
    const bool down = e.kind == Kind::PointerDown;
    const auto button = static_cast<std::size_t>(e.code);
    // Only a real change of the left button is routed, so a doubled press gives one Down. The held
    // flag must still be the old one here, hence Set comes last.
    if (left && down != _pointer.held[button]) {
        if (down) _pointerPressPosition = e.position;
        bool claimed =
            Route(down ? PointerAction::Type::Down : PointerAction::Type::Up, PointerAction::kMouse, e.position);
        _pointerClaimed = down && claimed;
    }
    _pointer.Set(button, down);
}

void Input::ApplyTouch(const Queued& e) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id == e.id; });
    if (e.kind == Kind::TouchBegin) {
        if (it != _touches.end()) _touches.erase(it);  // a lost end: the finger starts over
        bool claimed = Route(PointerAction::Type::Down, e.id, e.position);
        _touches.push_back({e.id, e.position, e.position, TouchPhase::Began, claimed});
        return;
    }
    // Moves and ends for a finger that is unknown or already lifted are dropped, for instance
    // after ReleaseEverything ended it earlier in the same frame.
    if (it == _touches.end() || it->phase == TouchPhase::Ended) return;
    Route(e.kind == Kind::TouchEnd ? PointerAction::Type::Up : PointerAction::Type::Move, e.id, e.position);
    it->position = e.position;
    if (e.kind == Kind::TouchEnd)
        it->phase = TouchPhase::Ended;
    else if (it->phase != TouchPhase::Began)
        it->phase = TouchPhase::Moved;  // a new finger reads Began for its frame
}

// Routes an Up for a held left button and each unfinished touch before clearing them, so a router
// that received the Down also sees the end. Touches stay listed as Ended until the next
// BeginFrame.
void Input::ReleaseEverything() {
    _keys.ReleaseAll();
    if (_pointer.held[Index(PointerButton::Left)])
        Route(PointerAction::Type::Up, PointerAction::kMouse, _pointerPosition);
    _pointer.ReleaseAll();
    _pointerClaimed = false;
    for (const Touch& t : _touches)
        if (t.phase != TouchPhase::Ended) Route(PointerAction::Type::Up, t.id, t.position);
    for (Pad& pad : _pads) {
        pad.buttons.ReleaseAll();
        std::fill(std::begin(pad.axes), std::end(pad.axes), 0.0f);
    }
    for (Touch& t : _touches) t.phase = TouchPhase::Ended;
}

// The reference points into the vector, so it holds only until pads are added or removed; Apply
// uses it at once.
Input::Pad& Input::PadFor(int id) {
    for (Pad& p : _pads)
        if (p.id == id) return p;
    _pads.push_back({});
    _pads.back().id = id;
    return _pads.back();
}

const Input::Pad* Input::FindPad(int id) const {
    for (const Pad& p : _pads)
        if (p.id == id) return &p;
    return nullptr;
}

const Touch* Input::FindTouch(std::int64_t finger) const {
    for (const Touch& t : _touches)
        if (t.id == finger) return &t;
    return nullptr;
}

std::vector<int> Input::Gamepads() const {
    std::vector<int> ids;
    for (const Pad& p : _pads) ids.push_back(p.id);
    return ids;
}

float Input::GamepadAxisValue(int pad, GamepadAxis axis) const {
    const Pad* p = FindPad(pad);
    return p ? p->axes[Index(axis)] : 0.0f;
}

bool Input::IsGamepadButtonHeld(int pad, GamepadButton button) const {
    const Pad* p = FindPad(pad);
    return p && p->buttons.held[Index(button)];
}

bool Input::WasGamepadButtonPressed(int pad, GamepadButton button) const {
    const Pad* p = FindPad(pad);
    return p && p->buttons.pressed[Index(button)];
}

bool Input::WasGamepadButtonReleased(int pad, GamepadButton button) const {
    const Pad* p = FindPad(pad);
    return p && p->buttons.released[Index(button)];
}

// Compares squared lengths, which order the same as lengths: (0.6, 0.6) gives 0.72 and beats (0.8,
// 0) with 0.64. On a tie the earlier pad wins.
glm::vec2 Input::StrongestLeftStick() const {
    glm::vec2 best(0.0f);
    float bestLength = 0.0f;
    for (const Pad& p : _pads) {
        glm::vec2 stick(p.axes[Index(GamepadAxis::LeftX)], p.axes[Index(GamepadAxis::LeftY)]);
        float length = stick.x * stick.x + stick.y * stick.y;
        if (length > bestLength) best = stick, bestLength = length;
    }
    return best;
}

// The handler gets a strength clamped to 0..1 and a positive duration. A pad counts only once its
// event has been applied.
bool Input::Rumble(float strength01, int milliseconds) {
    if (!_rumble || _pads.empty() || milliseconds <= 0) return false;
    return _rumble(std::clamp(strength01, 0.0f, 1.0f), milliseconds);
}

void Input::AddJoystick(VirtualJoystick* joystick) {
    if (std::find(_joysticks.begin(), _joysticks.end(), joystick) == _joysticks.end()) _joysticks.push_back(joystick);
}

void Input::RemoveJoystick(VirtualJoystick* joystick) { std::erase(_joysticks, joystick); }

}  // namespace tavrill

/*
 * Keeps an on-screen stick either dragged or at rest and turns both states into a direction and a
 * handle position. Input calls UpdateFromInput, which first carries on a running drag, then looks
 * for a new one, and lets pad or keys steer only when neither holds. Screen points have y down
 * while the direction has y up, so y is flipped wherever one becomes the other. Release is the
 * common reset, used when a drag ends and on enabling and disabling.
 */
#include "engine/input/VirtualJoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace tavrill {
namespace {

glm::vec2 ClampLength(glm::vec2 v, float maxLength) {
    float length = glm::length(v);
    return length > maxLength && length > 0.0f ? v * (maxLength / length) : v;
}

glm::vec2 KeyDirection(const Input& input) {
    auto held = [&](Key a, Key b) { return input.IsKeyHeld(a) || input.IsKeyHeld(b) ? 1.0f : 0.0f; };
    // Opposite keys cancel out; Up with Right gives (1, 1), shortened below to about (0.71, 0.71).
    glm::vec2 v(held(Key::Right, Key::D) - held(Key::Left, Key::A), held(Key::Up, Key::W) - held(Key::Down, Key::S));
    return ClampLength(v, 1.0f);  // diagonals are as fast as straight lines
}

}  // namespace

VirtualJoystick::VirtualJoystick(const VirtualJoystick& other)
    : Component(other),
      DragArea(other.DragArea),
      RestCentre(other.RestCentre),
      Radius(other.Radius),
      DeadZone(other.DeadZone),
      StickDeadZone(other.StickDeadZone),
      FollowPress(other.FollowPress),
      UseKeys(other.UseKeys),
      UseGamepad(other.UseGamepad),
      _handle(other.RestCentre) {}

void VirtualJoystick::OnEnable() {
    // RestCentre may have been set after construction, so the handle moves there before Input
    // knows the joystick.
    Release();
    Input::Current().AddJoystick(this);
}

void VirtualJoystick::OnDisable() {
    Release();
    if (!Engine::HasCurrent()) return;
    if (auto* input = Engine::Current().FindService<Input>()) input->RemoveJoystick(this);
}

void VirtualJoystick::UpdateFromInput(const Input& input) {
    if (_dragging) ContinueDrag(input);
    // Tested afresh, not as an else: a drag that ended just above can give way to a new press in
    // the same frame.
    if (!_dragging) TryStartDrag(input);
    if (!_dragging) Steer(input);
}

void VirtualJoystick::ContinueDrag(const Input& input) {
    if (_source == JoystickSource::Pointer) {
        if (input.IsPointerHeld()) return DragTo(input.PointerPosition());
    } else if (const Touch* t = input.FindTouch(_finger); t && t->phase != TouchPhase::Ended) {
        return DragTo(t->position);
    }
    Release();
}

void VirtualJoystick::TryStartDrag(const Input& input) {
    for (const Touch& t : input.Touches())
        if (t.phase == TouchPhase::Began && !t.claimed && DragArea.Contains(t.startPosition)) {
            StartDrag(JoystickSource::Touch, t.id, t.startPosition);
            return DragTo(t.position);  // the finger may have moved within its first frame
        }
    // A press already released within the frame starts no drag.
    if (input.WasPointerPressed() && input.IsPointerHeld() && !input.IsPointerClaimed() &&
        DragArea.Contains(input.PointerPressPosition())) {
        StartDrag(JoystickSource::Pointer, 0, input.PointerPressPosition());
        DragTo(input.PointerPosition());
    }
}

void VirtualJoystick::StartDrag(JoystickSource source, std::int64_t finger, glm::vec2 pressedAt) {
    _dragging = true;
    _source = source;
    _finger = finger;
    _base = FollowPress ? pressedAt : RestCentre;
}

void VirtualJoystick::DragTo(glm::vec2 at) {
    glm::vec2 offset = ClampLength(at - _base, Radius);
    _handle = _base + offset;
    // With Radius 80, a pointer 120 pixels to the right leaves the handle at 80 and gives (1, 0).
    // At 4 pixels the length is 0.05, below the default DeadZone, so the direction is zero
    // although the handle has moved.
    glm::vec2 direction = Radius > 0.0f ? glm::vec2(offset.x, -offset.y) / Radius : glm::vec2(0.0f);
    _direction = glm::length(direction) < DeadZone ? glm::vec2(0.0f) : ClampLength(direction, 1.0f);
}

void VirtualJoystick::Steer(const Input& input) {
    glm::vec2 stick = UseGamepad ? input.StrongestLeftStick() : glm::vec2(0.0f);
    stick = ClampLength(glm::vec2(stick.x, -stick.y), 1.0f);  // pads report y down
    glm::vec2 keys = UseKeys ? KeyDirection(input) : glm::vec2(0.0f);
    if (glm::length(stick) >= StickDeadZone) {
        _direction = stick;
        _source = JoystickSource::Gamepad;
    } else if (keys != glm::vec2(0.0f)) {
        _direction = keys;
        _source = JoystickSource::Keys;
    } else {
        _direction = glm::vec2(0.0f);
        _source = JoystickSource::None;
    }
    // Pads and keys move the handle too, so it shows the same push as a drag would.
    _handle = RestCentre + glm::vec2(_direction.x, -_direction.y) * Radius;
}

void VirtualJoystick::Release() {
    _dragging = false;
    _finger = 0;
    _source = JoystickSource::None;
    _direction = glm::vec2(0.0f);
    _handle = RestCentre;
}

}  // namespace tavrill

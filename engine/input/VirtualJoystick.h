#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace tavrill {

class Input;

// A rectangle in screen pixels, origin top-left, y down.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class JoystickSource { None, Pointer, Touch, Keys, Gamepad };

// The on-screen stick the player steers with. A mouse press or a finger that
// starts inside DragArea grabs it and drags the handle, up to Radius pixels
// from the base; while nobody drags, the arrow keys, WASD and the strongest
// gamepad left stick move it instead. Updated by Input at FrameStart, so all
// of a frame's Updates read the same Direction. The UI draws its images at
// BaseCentre() and HandlePosition().
class VirtualJoystick : public Component {
public:
    ScreenRect DragArea{0.0f, 0.0f, 1e9f, 1e9f};  // default: anywhere on the screen
    glm::vec2 RestCentre{0.0f};                   // where the base sits while nobody drags (pixels)
    float Radius = 80.0f;                         // pixels of handle travel for a full push
    float DeadZone = 0.1f;                        // Direction lengths below this read as zero
    float StickDeadZone = 0.2f;                   // a gamepad stick's resting wobble
    bool FollowPress = true;                      // the base jumps to where a drag starts
    bool UseKeys = true;
    bool UseGamepad = true;

    VirtualJoystick() = default;
    VirtualJoystick(const VirtualJoystick& other);  // a clone copies settings, not a drag in progress

    // Length 0..1, +x right, +y up on screen.
    glm::vec2 Direction() const { return _direction; }
    glm::vec2 BaseCentre() const { return _dragging ? _base : RestCentre; }
    glm::vec2 HandlePosition() const { return _handle; }
    bool IsDragging() const { return _dragging; }
    JoystickSource ActiveSource() const { return _source; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Input;
    void UpdateFromInput(const Input& input);
    void ContinueDrag(const Input& input);
    void TryStartDrag(const Input& input);
    void StartDrag(JoystickSource source, std::int64_t finger, glm::vec2 pressedAt);
    void DragTo(glm::vec2 at);
    void Steer(const Input& input);
    void Release();

    glm::vec2 _direction{0.0f};
    glm::vec2 _base{0.0f};
    glm::vec2 _handle{0.0f};
    bool _dragging = false;
    std::int64_t _finger = 0;
    JoystickSource _source = JoystickSource::None;
};

}  // namespace tavrill

#pragma once

namespace tavrill {

// Sticks read -1..1 with +x right and +y DOWN (as the pad reports it);
// triggers read 0..1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// South, East, West and North are the face buttons (A, B, X, Y on an Xbox pad).
enum class GamepadButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

}  // namespace tavrill

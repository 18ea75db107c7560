#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class VirtualJoystick;

// Keeps the play scene's joystick on the lower part of the screen: its drag
// area, resting place and travel follow the screen size every frame, so a
// resized window or a rotated phone still steers from the same region.
class JoystickArea : public Component {
public:
    static constexpr float kAreaTop = 0.35f;         // fraction of the height where the drag area starts
    static constexpr float kRestHeight = 0.8f;       // resting base centre, fraction of the height
    static constexpr float kRadiusFraction = 0.12f;  // handle travel, fraction of the narrower side

    ObjectRef<VirtualJoystick> Joystick;  // on this object when not set
    float SizeScale = 1.0f;               // the player's joystick size

    void Awake() override;
    void Update() override;
    // Applies the current screen size now (also done every frame).
    void Fit(int screenWidth, int screenHeight);
};

}  // namespace tavrill

/*
 * Sets the joystick's drag area, resting place and travel from the screen size, once on waking and
 * again on every update.
 */
#include "game/ui/JoystickArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/VirtualJoystick.h"

namespace tavrill {

void JoystickArea::Awake() {
    // Looked up before the first Fit, which does nothing without a joystick.
    if (!Joystick) Joystick = GetComponent<VirtualJoystick>();
    const Screen& screen = Screen::Current();
    Fit(screen.Width, screen.Height);
}

void JoystickArea::Update() {
    const Screen& screen = Screen::Current();
    Fit(screen.Width, screen.Height);
}

void JoystickArea::Fit(int screenWidth, int screenHeight) {
    if (!Joystick) return;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // On a 1080 x 1920 screen the area starts at y 672 and is 1248 high, the stick rests at (540,
    // 1536) and its radius is 129.6 at scale 1.
    Joystick->DragArea = {0.0f, h * kAreaTop, w, h * (1.0f - kAreaTop)};
    Joystick->RestCentre = {w * 0.5f, h * kRestHeight};
    // The narrower side, so a landscape window keeps a thumb-sized stick.
    Joystick->Radius = std::min(w, h) * kRadiusFraction * SizeScale;
}

}  // namespace tavrill

#pragma once
#include <tuple>

#include "engine/serial/FieldTable.h"

namespace tavrill {

// The player's own options, beyond the design's two switches. Every default
// is how the game behaves without them.
struct PlayerOptions {
    float MusicVolume = 1.0f;         // 0..1
    float EffectsVolume = 1.0f;       // 0..1
    float VibrationStrength = 1.0f;   // 0..1, scales every pulse
    float JoystickSize = 1.0f;        // 0.5..1.5 times the authored radius
    float DeadZone = 0.1f;            // 0..0.5 of a full push that reads as still
    bool FloatingJoystick = true;     // the base jumps to where a drag starts; fixed when false
    bool LeftHanded = false;          // the HUD mirrored left to right
    float InterfaceScale = 1.0f;      // 0.75..1.5
    bool ColourBlindPalette = false;  // costs you cannot pay marked by an icon as well as by colour
    int FrameRate = 60;               // 30 (battery saver) or 60
    bool PauseInBackground = true;    // the game holds while the window is unfocused or the app is in the background
    bool FullScreen = false;

    static constexpr auto Fields() {
        return std::tuple{Field("MusicVolume", &PlayerOptions::MusicVolume),
                          Field("EffectsVolume", &PlayerOptions::EffectsVolume),
                          Field("VibrationStrength", &PlayerOptions::VibrationStrength),
                          Field("JoystickSize", &PlayerOptions::JoystickSize),
                          Field("DeadZone", &PlayerOptions::DeadZone),
                          Field("FloatingJoystick", &PlayerOptions::FloatingJoystick),
                          Field("LeftHanded", &PlayerOptions::LeftHanded),
                          Field("InterfaceScale", &PlayerOptions::InterfaceScale),
                          Field("ColourBlindPalette", &PlayerOptions::ColourBlindPalette),
                          Field("FrameRate", &PlayerOptions::FrameRate),
                          Field("PauseInBackground", &PlayerOptions::PauseInBackground),
                          Field("FullScreen", &PlayerOptions::FullScreen)};
    }

    // Each value brought into its range (a hand-edited store cannot break the game).
    void Clamp();
    bool operator==(const PlayerOptions&) const = default;
};

}  // namespace tavrill

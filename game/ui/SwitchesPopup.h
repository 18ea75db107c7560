#pragma once
#include <glm/vec4.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/ui/IconAtlas.h"
#include "game/ui/Popup.h"

namespace tavrill {

class AudioController;
class Image;
class RectTransform;
class SettingsController;
class UserController;

// A popup with the player's sound and vibration switches (the pause and the
// settings popups). A switch is drawn from the saved settings: knob and track
// sprites for on and off, and the knob's x inside the switch's frame.
class SwitchesPopup : public Popup {
public:
    ObjectRef<Image> SoundToggleImage;
    ObjectRef<Image> SoundToggleBgImage;
    ObjectRef<Image> VibrationToggleImage;
    ObjectRef<Image> VibrationToggleBgImage;
    UiIcon ToggleOnSprite = UiIcon::Circle;
    UiIcon ToggleOffSprite = UiIcon::Circle;
    UiIcon ToggleOnBackgroundSprite = UiIcon::Panel;
    UiIcon ToggleOffBackgroundSprite = UiIcon::Panel;
    glm::vec4 ToggleOnColor{0.3f, 0.8f, 0.4f, 1.0f};    // track tint while on
    glm::vec4 ToggleOffColor{0.5f, 0.5f, 0.55f, 1.0f};  // track tint while off
    ObjectRef<RectTransform> SoundToggleRectTransform;
    ObjectRef<RectTransform> VibrationToggleRectTransform;

    void OnAudioClicked();
    void OnVibrateButtonClicked();

protected:
    struct KnobX {
        float off = -20.0f;
        float soundOn = 132.0f;
        float vibrationOn = 132.0f;
    };
    virtual KnobX KnobPositions() const { return {}; }
    void CacheControllers();
    void DrawSwitches();
    void PlayClick();

    ObjectRef<tavrill::AudioController> _audioController;
    ObjectRef<tavrill::SettingsController> _settingsController;
    ObjectRef<tavrill::UserController> _userController;

private:
    void DrawSwitch(Image* knob, Image* track, RectTransform* frame, bool on, float onX);
};

}  // namespace tavrill

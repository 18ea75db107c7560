/*
 * Draws the sound and vibration switches from the settings controller and handles clicks on them.
 * Each click changes the setting and then redraws both switches from what the controller reports,
 * so the popup holds no on/off state of its own. CacheControllers has to run before the first draw
 * or click for the settings to count.
 */
#include "game/ui/SwitchesPopup.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/SettingsController.h"
#include "game/progress/UserController.h"

namespace tavrill {

void SwitchesPopup::CacheControllers() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _audioController = registry->AudioController;
        _settingsController = registry->SettingsController;
        _userController = registry->UserController;
    }
}

void SwitchesPopup::PlayClick() {
    if (_audioController) _audioController->PlayAudioClick();
}

void SwitchesPopup::DrawSwitches() {
    const KnobX x = KnobPositions();
    SettingsController* settings = _settingsController.Get();
    // Without a settings controller both switches are drawn as on.
    const bool soundOn = !settings || !settings->IsAudioMuted();
    const bool vibrationOn = !settings || !settings->IsVibrateMuted();
    DrawSwitch(SoundToggleImage.Get(), SoundToggleBgImage.Get(), SoundToggleRectTransform.Get(), soundOn, x.soundOn);
    DrawSwitch(VibrationToggleImage.Get(), VibrationToggleBgImage.Get(), VibrationToggleRectTransform.Get(),
               vibrationOn, x.vibrationOn);
}

void SwitchesPopup::DrawSwitch(Image* knob, Image* track, RectTransform* /*frame*/, bool on, float onX) {
    if (track) {
        track->SetSprite(UiIcons::Current().Sprite(on ? ToggleOnBackgroundSprite : ToggleOffBackgroundSprite));
        track->SetColor(on ? ToggleOnColor : ToggleOffColor);
    }
    if (!knob) return;
    knob->SetSprite(UiIcons::Current().Sprite(on ? ToggleOnSprite : ToggleOffSprite));
    // The knob slides along its frame; only its x changes.
    if (RectTransform* rect = knob->GetRectTransform()) {
        // The x values come from KnobPositions, which a derived popup can override: by default the
        // sound knob sits at -20 when off and at 132 when on.
        rect->SetAnchoredPosition({on ? onX : KnobPositions().off, rect->AnchoredPosition().y});
    }
}

void SwitchesPopup::OnAudioClicked() {
    // The click plays before the setting changes, so it is requested under the old audio state.
    PlayClick();
    if (_settingsController) _settingsController->MuteAudio();
    DrawSwitches();
}

void SwitchesPopup::OnVibrateButtonClicked() {
    PlayClick();
    if (_settingsController) _settingsController->MuteVibrate();
    DrawSwitches();
}

}  // namespace tavrill

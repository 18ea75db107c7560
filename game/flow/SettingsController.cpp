/*
 * Loads the two switches at start, passes the sound one to the audio controller and writes the
 * record after each change. LoadSettings has to come before the audio call in Start, or the
 * defaults would be applied instead of the player's choice.
 */
#include "game/flow/SettingsController.h"

#include "engine/core/Log.h"
#include "game/audio/AudioController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/StoredRecord.h"

namespace tavrill {

namespace {
constexpr StoredRecordKeys kSettingsKeys{SettingsController::kSettingsKey, SettingsController::kSettingsHashKey, false};
}

void SettingsController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _audioController = registry->AudioController;
    LoadSettings();
    if (_audioController) _audioController->MuteAudio(_settings.IsAudioMuted);
}

void SettingsController::LoadSettings() {
    // Back to the defaults first, so no value from an earlier load lingers.
    _settings = ViveSettings{};
    static_cast<void>(LoadStoredRecord(kSettingsKeys, _settings));
}

// Toggles: a second call turns the sound back on.
void SettingsController::MuteAudio() {
    Log::Info("Mute Audio");
    _settings.IsAudioMuted = !_settings.IsAudioMuted;
    if (_audioController) _audioController->MuteAudio(_settings.IsAudioMuted);
    SaveSettings(false);
}

void SettingsController::MuteVibrate() {
    Log::Info("Mute Vibrate");
    _settings.IsVibrateMuted = !_settings.IsVibrateMuted;
    SaveSettings(false);
}

void SettingsController::SaveSettings(bool forceSave) {
    SaveStoredRecord(kSettingsKeys, _settings);
    // The switches pass false, so their change is handed to the store without forcing a flush.
    if (forceSave) FlushPrefs();
}

}  // namespace tavrill

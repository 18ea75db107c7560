/*
 * Declares the settings record and the component that owns it. Other code reads the switches
 * through the getters and changes them through the two toggles, which also save, so the record
 * stays private.
 */
#pragma once
#include <tuple>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/serial/FieldTable.h"

namespace tavrill {

class AudioController;

// The player's two switches.
struct ViveSettings {
    bool IsAudioMuted = false;
    bool IsVibrateMuted = false;
    // Ties each stored name to its member; a new switch needs an entry here to be part of the
    // record.
    static constexpr auto Fields() {
        return std::tuple{Field("IsAudioMuted", &ViveSettings::IsAudioMuted),
                          Field("IsVibrateMuted", &ViveSettings::IsVibrateMuted)};
    }
};

// Keeps the sound and vibration switches in the preferences store.
class SettingsController : public Component {
public:
    static constexpr const char* kSettingsKey = "settings";
    static constexpr const char* kSettingsHashKey = "settings_hash";

    void Start() override;
    bool IsAudioMuted() const { return _settings.IsAudioMuted; }
    bool IsVibrateMuted() const { return _settings.IsVibrateMuted; }
    // Flips the switch rather than setting it, so callers check IsAudioMuted() first when they
    // want a certain state.
    void MuteAudio();
    void MuteVibrate();
    void SaveSettings(bool forceSave);
    void LoadSettings();

private:
    ViveSettings _settings;
    ObjectRef<tavrill::AudioController> _audioController;
};

}  // namespace tavrill

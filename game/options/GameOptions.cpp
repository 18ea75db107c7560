/*
 * Holds the player's options in memory and moves them between the preferences store, the app-wide
 * systems and listeners. Values loads on first use, and both Load and Set clamp before anything
 * reads the result. Load raises no Changed, so a listener has to fetch the starting values itself.
 */
#include "game/options/GameOptions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/Haptics.h"
#include "engine/serial/RecordJson.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/UiSystem.h"

namespace tavrill {

void PlayerOptions::Clamp() {
    MusicVolume = std::clamp(MusicVolume, 0.0f, 1.0f);
    EffectsVolume = std::clamp(EffectsVolume, 0.0f, 1.0f);
    VibrationStrength = std::clamp(VibrationStrength, 0.0f, 1.0f);
    JoystickSize = std::clamp(JoystickSize, 0.5f, 1.5f);
    DeadZone = std::clamp(DeadZone, 0.0f, 0.5f);
    InterfaceScale = std::clamp(InterfaceScale, 0.75f, 1.5f);
    // Only two rates come out: 45 or less gives 30, 46 or more gives 60.
    FrameRate = FrameRate <= 45 ? 30 : 60;
}

const PlayerOptions& GameOptions::Values() {
    if (!_loaded) Load();
    return _options;
}

void GameOptions::Load() {
    // Set before the work, because ApplyToApp calls Load while this is false and the two would
    // recurse.
    _loaded = true;
    _options = PlayerOptions{};
    PrefsStore& store = Engine::Current().Service<PrefsStore>();
    if (store.HasKey(kOptionsKey) && !ReadRecordJson(store.GetString(kOptionsKey), _options).Ok()) {
        Log::Warning("Options could not be read; the defaults are used");
        // Back to the defaults, so no field filled before the read failed survives.
        _options = PlayerOptions{};
    }
    _options.Clamp();
    ApplyToApp();
}

void GameOptions::Set(const PlayerOptions& options) {
    _loaded = true;
    _options = options;
    // Clamped first, so the stored, applied and announced values are the same.
    _options.Clamp();
    PrefsStore& store = Engine::Current().Service<PrefsStore>();
    store.SetString(kOptionsKey, WriteRecordJson(_options));
    // The flush result is dropped: the new options still take effect in this session if it fails.
    static_cast<void>(store.Flush());
    ApplyToApp();
    Changed.Raise(_options);
}

void GameOptions::ToggleFullScreen() {
    PlayerOptions next = Values();
    next.FullScreen = !next.FullScreen;
    Set(next);
}

void GameOptions::ApplyToApp() {
    if (!_loaded) Load();
    Screen& screen = Screen::Current();
    screen.TargetFrameRate = _options.FrameRate;
    screen.RunInBackground = !_options.PauseInBackground;
    screen.FullScreen = _options.FullScreen;
    UiSystem::Current().SetInterfaceScale(_options.InterfaceScale);
    Engine::Current().Service<Haptics>().SetStrength(_options.VibrationStrength);
}

}  // namespace tavrill

#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/options/PlayerOptions.h"

namespace tavrill {

// The player's options, kept under their own key of the preferences store
// (never inside the user record). Loaded on first use; every change is
// stored and flushed at once and raises Changed, which the scene's
// OptionsApplier turns into joystick, HUD and sound settings. The options
// that belong to the whole app (frame cap, background pause, full screen,
// interface scale, vibration) are applied here.
class GameOptions : public EngineService {
public:
    static constexpr const char* kOptionsKey = "options";

    static GameOptions& Current() { return Engine::Current().Service<GameOptions>(); }

    const PlayerOptions& Values();
    void Set(const PlayerOptions& options);
    // Back to how the game plays without options.
    void Reset() { Set(PlayerOptions{}); }
    void ToggleFullScreen();

    Event<const PlayerOptions&> Changed;

    // Puts the app-wide options into the screen, interface and haptics again
    // (after the registry's start-up settings).
    void ApplyToApp();

private:
    void Load();

    PlayerOptions _options;
    bool _loaded = false;
};

}  // namespace tavrill

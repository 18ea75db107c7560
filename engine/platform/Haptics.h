#pragma once
#include <functional>

#include "engine/core/Engine.h"
#include "engine/platform/SdkLog.h"

namespace tavrill {

// Stand-in for the phone's vibrator. On a desktop a pulse becomes gamepad
// rumble through the callback the app installs (it returns whether a pad
// rumbled); every pulse is logged to haptics.jsonl either way.
class Haptics : public EngineService {
public:
    using RumbleCallback = std::function<bool(float strength, int milliseconds)>;
    static constexpr int kMaxAmplitude = 255;
    static constexpr int kDefaultMilliseconds = 400;  // the phone's plain vibration

    void Configure(SdkLog log) { _log = std::move(log); }
    void SetRumble(RumbleCallback rumble) { _rumble = std::move(rumble); }
    // The player's vibration option; when off, pulses do nothing.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    // The player's vibration strength, 0..1: every pulse's amplitude is scaled by it.
    void SetStrength(float strength) { _strength = strength < 0.0f ? 0.0f : (strength > 1.0f ? 1.0f : strength); }
    float Strength() const { return _strength; }

    // amplitude 0 to 255; a pulse of amplitude 0 or no duration is silent.
    void Pulse(int milliseconds, int amplitude);
    void Vibrate() { Pulse(kDefaultMilliseconds, kMaxAmplitude); }

private:
    SdkLog _log;
    RumbleCallback _rumble;
    bool _enabled = true;
    float _strength = 1.0f;
};

}  // namespace tavrill

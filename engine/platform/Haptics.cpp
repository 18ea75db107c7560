/*
 * Scales a vibration request by the player's strength, offers it to the rumble callback and logs
 * the outcome, including whether a pad rumbled.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>
#include <cassert>

namespace tavrill {

void Haptics::Pulse(int milliseconds, int amplitude) {
    assert(milliseconds >= 0 && amplitude >= 0 && amplitude <= kMaxAmplitude &&
           "Haptics::Pulse takes a duration >= 0 ms and an amplitude from 0 to 255");
    if (!_enabled) return;
    // Where asserts are compiled out, bad arguments are brought into range here.
    milliseconds = std::max(0, milliseconds);
    // Adding 0.5 rounds to nearest: 255 at strength 0.5 gives 128. A weak pulse can round to
    // silence: 1 at strength 0.3 gives 0.
    amplitude = static_cast<int>(static_cast<float>(std::clamp(amplitude, 0, kMaxAmplitude)) * _strength + 0.5f);
    bool rumbled = false;
    if (_rumble && milliseconds > 0 && amplitude > 0)
        rumbled = _rumble(static_cast<float>(amplitude) / kMaxAmplitude, milliseconds);
    _log.Write("pulse", {{"ms", milliseconds}, {"amplitude", amplitude}, {"rumble", rumbled}});
}

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace tavrill {

using VoiceId = std::uint64_t;  // 0 is "no voice"

struct VoiceParams {
    float volume = 1.0f;  // the source's volume (times a one-shot's scale), 0..1
    float pitch = 1.0f;   // playback rate; 2 is an octave up and twice as fast
    bool loop = false;
};

// Where voices are heard: a sound device, or nothing. The audio service owns
// one and tells it what starts, changes and stops; the service keeps its own
// record and timeline, so game code sees the same behaviour with or without
// a device.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the device; on failure fills error and returns false.
    [[nodiscard]] virtual bool Open(std::string& error) = 0;
    virtual void Start(VoiceId voice, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Change(VoiceId voice, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetListenerVolume(float volume) = 0;
    // Once a frame: reclaim what finished playing.
    virtual void Update() {}
};

}  // namespace tavrill

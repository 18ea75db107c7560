#pragma once
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"

namespace tavrill {

class AudioSource;

// One recorded start of a sound, kept whether or not a device plays it.
struct AudioPlay {
    std::string clip;
    float volume = 1.0f;       // as the source asked (volume times a one-shot's scale)
    float heardVolume = 1.0f;  // volume times the listener volume at that moment: 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    std::string source;                            // name of the source's object; empty for a direct play
    const AudioSource* sourceComponent = nullptr;  // identity only; may be gone by the time it is read
    double time = 0.0;                             // game seconds
};

// The engine's sound: voices on a game-time timeline, the listener volume
// (0 mutes everything) and a record of every play. It is silent until the
// app asks for a device with OpenDevice(); headless runs never call it.
class AudioService : public EngineService {
public:
    static AudioService& Current() { return Engine::Current().Service<AudioService>(); }

    AudioService();
    ~AudioService() override;

    // Opens the default OpenAL device (or the named one). On failure logs one
    // line and stays silent; everything else works the same.
    [[nodiscard]] bool OpenDevice(const std::string& deviceName = {});
    // Same, with any output (tests use a fake one).
    [[nodiscard]] bool UseOutput(std::unique_ptr<AudioOutput> output);
    bool HasDevice() const { return _output != nullptr; }

    void SetListenerVolume(float volume);  // clamped to 0..1
    float ListenerVolume() const { return _listenerVolume; }

    // Starts a voice; it ends after clip duration / pitch unless it loops.
    VoiceId Play(const ClipPtr& clip, const VoiceParams& params, const AudioSource* source = nullptr,
                 bool oneShot = false);
    void Change(VoiceId voice, const VoiceParams& params);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    std::size_t PlayingCount() const { return _voices.size(); }

    // The record keeps the latest kMaxRecordedPlays plays.
    static constexpr std::size_t kMaxRecordedPlays = 4096;
    const std::vector<AudioPlay>& Plays() const { return _plays; }
    std::size_t PlaysOf(const std::string& clipName) const;
    void ClearPlays() { _plays.clear(); }

private:
    struct Voice {
        VoiceId id;
        ClipPtr clip;
        VoiceParams params;
        double end;  // game time; infinity while looping
    };
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    void Record(const AudioClip& clip, const VoiceParams& params, const AudioSource* source, bool oneShot);
    double EndOf(const AudioClip& clip, const VoiceParams& params, double from) const;
    void ExpireFinished();
    Voice* Find(VoiceId voice);

    Engine* _engine;
    Engine::SystemId _system;
    std::unique_ptr<AudioOutput> _output;
    std::vector<Voice> _voices;
    std::vector<AudioPlay> _plays;
    VoiceId _nextVoice = 0;
    float _listenerVolume = 1.0f;
};

}  // namespace tavrill

#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace tavrill {

// Plays clips for its object: one main voice (Play/Stop, optionally looping)
// and any number of fire-and-forget one-shots. Changes to Volume, Pitch and
// Loop reach a playing main voice at LateUpdate. Disabling or destroying the
// source stops all its voices.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // A clone starts silent with the same settings.
    AudioSource(const AudioSource& other)
        : Component(other),
          Clip(other.Clip),
          Volume(other.Volume),
          Pitch(other.Pitch),
          Loop(other.Loop),
          PlayOnAwake(other.PlayOnAwake) {}

    ClipPtr Clip;
    float Volume = 1.0f;  // 0..1
    float Pitch = 1.0f;   // playback rate
    bool Loop = false;
    bool PlayOnAwake = false;  // play Clip whenever the source becomes enabled

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Plays clip once at Volume * volumeScale, alongside whatever is playing.
    void PlayOneShot(const ClipPtr& clip, float volumeScale = 1.0f);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceParams MainParams() const;
    void StopAll();

    VoiceId _voice = 0;
    VoiceParams _applied;
    std::vector<VoiceId> _oneShots;
};

}  // namespace tavrill

/*
 * Turns a component's settings into voices held by the audio service. The main voice is one id,
 * with 0 meaning none, kept beside the parameters last sent for it; one-shot ids sit in their own
 * list. LateUpdate compares the current fields with those parameters and calls the service when
 * one differs.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tavrill {

void AudioSource::Play() {
    if (!Clip) {
        Log::Warning("audio: '", GetGameObject()->Name(), "' has no clip to play");
        return;
    }
    auto& audio = AudioService::Current();
    audio.Stop(_voice);
    _applied = MainParams();
    _voice = audio.Play(Clip, _applied, this);
}

void AudioSource::Stop() {
    AudioService::Current().Stop(_voice);
    _voice = 0;
}

bool AudioSource::IsPlaying() const { return _voice != 0 && AudioService::Current().IsPlaying(_voice); }

void AudioSource::PlayOneShot(const ClipPtr& clip, float volumeScale) {
    if (!clip) return;
    auto& audio = AudioService::Current();
    // Ids of one-shots that have ended are dropped before a new one is added, so the list does not
    // grow with past sounds.
    std::erase_if(_oneShots, [&](VoiceId v) { return !audio.IsPlaying(v); });
    VoiceParams params{Volume * volumeScale, Pitch, false};
    _oneShots.push_back(audio.Play(clip, params, this, true));
}

void AudioSource::OnEnable() {
    if (PlayOnAwake && Clip) Play();
}

void AudioSource::LateUpdate() {
    if (_voice == 0) return;
    VoiceParams wanted = MainParams();
    if (wanted.volume == _applied.volume && wanted.pitch == _applied.pitch && wanted.loop == _applied.loop) return;
    _applied = wanted;
    AudioService::Current().Change(_voice, wanted);
}

void AudioSource::OnDisable() { StopAll(); }
void AudioSource::OnDestroy() { StopAll(); }

VoiceParams AudioSource::MainParams() const { return {Volume, Pitch, Loop}; }

void AudioSource::StopAll() {
    // Looks the service up instead of using Current(), so a teardown with no engine or no audio
    // service simply returns.
    if (!Engine::HasCurrent()) return;
    auto* audio = Engine::Current().FindService<AudioService>();
    if (!audio) return;
    audio->Stop(_voice);
    for (VoiceId v : _oneShots) audio->Stop(v);
    _voice = 0;
    _oneShots.clear();
}

}  // namespace tavrill

/*
 * Plays the game's sounds as one-shots, each method fixing the source, clip and volume, and all of
 * them going through PlayOn. Clips are synthesised from text by SetClip, and a sound whose clip or
 * source isn't set is silently skipped.
 */
#include "game/audio/AudioController.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipDesc.h"
#include "engine/core/Time.h"

namespace tavrill {

void AudioController::Start() {
    if (MusicAudioSource) MusicAudioSource->Loop = true;
}

void AudioController::PlayOn(AudioSource* source, const ClipPtr& clip, float volume) {
    if (source && clip) source->PlayOneShot(clip, volume);
}

void AudioController::PlayAudioArrowLaunch() { PlayOn(GameplayAudioSource.Get(), AudioArrowLaunch, 0.4f); }

void AudioController::PlayAudioArrowHit() {
    double now = Time::Now();
    // The gap is measured from the last hit that sounded, not from a dropped one: of hits at 0.00,
    // 0.05 and 0.12 s, the first and third play. The negative start value lets the very first hit
    // through.
    if (_lastArrowHitTime >= 0.0 && now - _lastArrowHitTime <= 0.1) return;
    _lastArrowHitTime = now;
    PlayOn(GameplayAudioSource.Get(), AudioArrowHit, 0.25f);
}

void AudioController::PlayAudioWalk1() { PlayOn(GameplayAudioSource.Get(), AudioWalk1, 0.15f); }
void AudioController::PlayAudioWalk2() { PlayOn(GameplayAudioSource.Get(), AudioWalk2, 0.15f); }
void AudioController::PlayAudioWood() { PlayOn(ResourceAudioSource.Get(), AudioWood, 1.0f); }
void AudioController::PlayAudioStone() { PlayOn(ResourceAudioSource.Get(), AudioStone, 1.0f); }
void AudioController::PlayAudioWaterEnter() { PlayOn(GameplayAudioSource.Get(), AudioWaterEnter, 0.35f); }
void AudioController::PlayAudioSwim() { PlayOn(GameplayAudioSource.Get(), AudioSwim, 0.5f); }

void AudioController::PlayAudioUnlock(int count) {
    if (!UnlockAudioSource) return;
    // A count of 0 gives pitch 0.9 and a count of 4 gives 1.0. The pitch stays on the source, and
    // no other sound here uses that source.
    UnlockAudioSource->Pitch = 0.9f + 0.025f * static_cast<float>(count);
    PlayOn(UnlockAudioSource.Get(), AudioUnlock, 0.7f);
}

void AudioController::PlayAudioUnlockLand() { PlayOn(GameplayAudioSource.Get(), AudioUnlockLand, 0.3f); }
void AudioController::PlayAudioClick() { PlayOn(GameplayAudioSource.Get(), AudioClick, 0.5f); }

void AudioController::SetClip(ClipPtr AudioController::*clip, const std::string& name, const std::string& text) {
    // The text is kept beside the synthesised clip so that ClipText can return it; setting the
    // same name again replaces it.
    _clipTexts[name] = text;
    ClipParseResult parsed = ParseClipDesc(name, text);
    this->*clip = SynthesizeClip(parsed.desc);
}

std::string AudioController::ClipText(const std::string& name) const {
    auto it = _clipTexts.find(name);
    return it == _clipTexts.end() ? std::string() : it->second;
}

// Acts on the listener, so it silences all sources together and leaves their own volumes alone;
// unmuting sets full volume.
void AudioController::MuteAudio(bool mute) { AudioService::Current().SetListenerVolume(mute ? 0.0f : 1.0f); }

}  // namespace tavrill

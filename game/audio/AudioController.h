#pragma once
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class AudioSource;

// The game's one sound player: one-shot clips on five sources at fixed
// volumes, and one switch that mutes everything.
class AudioController : public Component {
public:
    ObjectRef<AudioSource> UIAudioSource;
    ObjectRef<AudioSource> GameplayAudioSource;
    ObjectRef<AudioSource> MusicAudioSource;
    ObjectRef<AudioSource> ResourceAudioSource;
    ObjectRef<AudioSource> UnlockAudioSource;

    ClipPtr AudioArrowLaunch;
    ClipPtr AudioArrowHit;
    ClipPtr AudioWalk1;
    ClipPtr AudioWalk2;
    ClipPtr AudioWood;
    ClipPtr AudioStone;
    ClipPtr AudioWaterEnter;
    ClipPtr AudioSwim;
    ClipPtr AudioUnlock;
    ClipPtr AudioUnlockLand;
    ClipPtr AudioClick;

    void Start() override;

    void PlayAudioArrowLaunch();
    void PlayAudioArrowHit();  // at most once per 0.1 s
    void PlayAudioWalk1();
    void PlayAudioWalk2();
    void PlayAudioWood();
    void PlayAudioStone();
    void PlayAudioWaterEnter();
    void PlayAudioSwim();
    void PlayAudioUnlock(int count);  // pitch 0.9 + 0.025 * count
    void PlayAudioUnlockLand();
    void PlayAudioClick();
    void MuteAudio(bool mute);

    // Clips are described as synthesis text in the scene data.
    void SetClip(ClipPtr AudioController::*clip, const std::string& name, const std::string& text);
    std::string ClipText(const std::string& name) const;

private:
    static void PlayOn(AudioSource* source, const ClipPtr& clip, float volume);
    double _lastArrowHitTime = -1.0;
    std::map<std::string, std::string> _clipTexts;
};

}  // namespace tavrill

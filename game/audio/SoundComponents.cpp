/*
 * Exposes the audio and vibration components to the component registry, so their values can be
 * read and set by name. The audio sources go in as plain fields. Each clip in the table becomes a
 * text property whose getter and setter pass through the controller's ClipText and SetClip, so one
 * loop covers the whole table.
 */
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "game/audio/AudioController.h"
#include "game/audio/VibrationController.h"

namespace tavrill {

namespace {

using A = AudioController;
using Clip = std::pair<ClipPtr A::*, const char*>;

// Stringizing the member ties the property name to the field name, so renaming a field also
// renames the property that authored data refers to.
#define TAVRILL_CLIP(member) Clip(&A::member, #member)
const Clip kClips[] = {TAVRILL_CLIP(AudioArrowLaunch), TAVRILL_CLIP(AudioArrowHit), TAVRILL_CLIP(AudioWalk1),
                       TAVRILL_CLIP(AudioWalk2),       TAVRILL_CLIP(AudioWood),     TAVRILL_CLIP(AudioStone),
                       TAVRILL_CLIP(AudioWaterEnter),  TAVRILL_CLIP(AudioSwim),     TAVRILL_CLIP(AudioUnlock),
                       TAVRILL_CLIP(AudioUnlockLand),  TAVRILL_CLIP(AudioClick)};
#undef TAVRILL_CLIP

}  // namespace

void RegisterSoundComponents() {
    auto registration = ComponentRegistry::Register<A>("AudioController")
                            .TAVRILL_FIELD(A, UIAudioSource)
                            .TAVRILL_FIELD(A, GameplayAudioSource)
                            .TAVRILL_FIELD(A, MusicAudioSource)
                            .TAVRILL_FIELD(A, ResourceAudioSource)
                            .TAVRILL_FIELD(A, UnlockAudioSource);
    for (auto [member, name] : kClips) {
        // Clips are authored as synthesis text and built when the field is set.
        std::string clipName = name;
        auto clipMember = member;  // clang before 16 cannot capture a structured binding
        // The lambdas hold copies of the name and the member pointer, because they run after this
        // iteration's locals are gone.
        registration.Property(
            clipName, [clipName](const A& a) { return a.ClipText(clipName); },
            [clipMember, clipName](A& a, const std::string& text) { a.SetClip(clipMember, clipName, text); });
    }
    ComponentRegistry::Register<VibrationController>("VibrationController");
}

}  // namespace tavrill

/*
 * Registers AudioSource and its fields by name, so that data files can create and configure one.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipDesc.h"
#include "engine/core/ComponentRegistry.h"

namespace tavrill {

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource")
        .Field("volume", &AudioSource::Volume)
        .Field("pitch", &AudioSource::Pitch)
        .Field("loop", &AudioSource::Loop)
        .Field("playOnAwake", &AudioSource::PlayOnAwake)
        .Property(
            "clip", [](const AudioSource& s) { return s.Clip ? s.Clip->name : std::string(); },
            [](AudioSource& s, const std::string& text) {
                ClipParseResult parsed = ParseClipDesc("clip", text);
                // Each assignment synthesises a new clip with its own id, so two sources given
                // equal text do not share samples.
                s.Clip = SynthesizeClip(parsed.desc);
            });
}

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipDesc.h"

namespace tavrill {

// Mono PCM samples in -1..1, made by the synthesiser. Clips are shared and
// immutable; sources hold them by shared pointer.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    std::uint64_t id = 0;  // unique per synthesised clip; the device caches its buffer under it

    float Duration() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// Renders a description into samples. Notes are mixed; if the mix would clip,
// the whole clip is scaled down to a peak of 1. An empty description gives a
// silent clip of one sample.
ClipPtr SynthesizeClip(const ClipDesc& desc);

}  // namespace tavrill

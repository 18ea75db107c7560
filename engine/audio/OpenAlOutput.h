#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace tavrill {

// The OpenAL Soft device. deviceName empty: the system's default output.
std::unique_ptr<AudioOutput> CreateOpenAlOutput(std::string deviceName = {});

}  // namespace tavrill

#pragma once
#include <cstddef>
#include <cstdint>

namespace tavrill::test {

// Writes the bytes as an animation file and reads it both ways the game does,
// as a clip and as a controller; then plays every state of the controller on
// an Animator for a few frames, with a handler that switches states from an
// event, and evaluates every channel.
int FuzzAnimationFile(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test

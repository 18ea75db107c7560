#pragma once
#include <cstddef>
#include <cstdint>

namespace tavrill::test {

// Entry points, the same functions libFuzzer calls: each writes the bytes as
// one data file of the game (in a FuzzDataFolder), builds what the game
// builds from a file of that kind in an engine of its own, with every
// component type registered, and runs it for a few frames.
int FuzzLevelFile(const std::uint8_t* data, std::size_t size);
int FuzzTemplateFile(const std::uint8_t* data, std::size_t size);
int FuzzSceneFile(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test

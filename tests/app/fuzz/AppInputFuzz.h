#pragma once
#include <cstddef>
#include <cstdint>

namespace tavrill::test {

// Parses the bytes as an input script; a good one must come out in time
// order with its line numbers, and is then played on a headless engine for
// half a second of game time (screenshot lines are left out: the fuzzer
// must not write files where its inputs say).
int FuzzInputScript(const std::uint8_t* data, std::size_t size);

// Splits the bytes at NUL characters into arguments and parses them as the
// command line.
int FuzzCommandLine(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test

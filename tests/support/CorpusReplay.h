#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrill::test {

// A fuzz entry point: the same function libFuzzer calls, when built with clang.
using FuzzEntry = int (*)(const std::uint8_t* data, std::size_t size);

// Without libFuzzer, ctest still runs each entry over its committed corpus and
// over seeded mutations of it (bit flips, inserted and removed bytes, cuts,
// splices of two inputs), so a crash shows up in every build. Returns the
// number of inputs run.
std::size_t ReplayCorpus(FuzzEntry entry, const std::filesystem::path& corpusDir, std::vector<std::string> extraSeeds,
                         int mutationsPerSeed, std::uint32_t randomSeed);

}  // namespace tavrill::test

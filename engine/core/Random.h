#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace tavrill {

// The game's random generator: one seedable stream for the whole process
// (`--seed N` makes a run repeatable).
class Random {
public:
    static void InitState(std::uint64_t seed);
    // `--seed N`: every later InitState seeds with N, so a run repeats exactly.
    static void LockSeed(std::uint64_t seed);
    // The seed given by LockSeed; nothing when the run is not seeded.
    static std::optional<std::uint64_t> LockedSeed();
    // A seed for a generator of its own, named so that two streams differ:
    // derived from the locked seed when there is one, from the clock otherwise.
    static std::uint64_t StreamSeed(std::string_view stream);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static std::mt19937_64& Generator();

private:
    friend class RandomStream;
    static std::uint64_t LockCount();  // how many times a seed was locked
};

// A generator kept apart from the main stream, so its draws do not shift the
// main one. Seeded by Random::StreamSeed on first use and again after every
// LockSeed, so a seeded run repeats it too.
class RandomStream {
public:
    explicit RandomStream(std::string name) : _name(std::move(name)) {}
    std::mt19937& Generator();

private:
    std::string _name;
    std::mt19937 _generator;
    std::optional<std::uint64_t> _seededAtLock;
};

}  // namespace tavrill

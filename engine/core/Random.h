#pragma once
#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace tavrill {

// The game's random generator: one seedable stream for the whole process
// (`--seed N` makes a run repeatable).
class Random {
public:
    static void InitState(std::uint64_t seed);
    // `--seed N`: every later InitState seeds with N, so a run repeats exactly.
    static void LockSeed(std::uint64_t seed);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static std::mt19937_64& Generator();
};

}  // namespace tavrill

#include "engine/core/Random.h"

#include <glm/geometric.hpp>

namespace tavrill {
namespace {
std::mt19937_64 g_generator{0x7a11c0ffeeULL};
bool g_locked = false;
std::uint64_t g_lockedSeed = 0;
}  // namespace

void Random::InitState(std::uint64_t seed) { g_generator.seed(g_locked ? g_lockedSeed : seed); }
void Random::LockSeed(std::uint64_t seed) {
    g_locked = true;
    g_lockedSeed = seed;
    g_generator.seed(seed);
}
std::mt19937_64& Random::Generator() { return g_generator; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(g_generator);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(g_generator);
}

float Random::Value() { return Range(0.0f, 1.0f); }

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len2 = glm::dot(p, p);
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

}  // namespace tavrill

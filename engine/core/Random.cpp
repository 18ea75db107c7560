/*
 * Draws numbers from one process-wide generator and derives seeds for separate named streams. The
 * Range, Value and sphere functions all advance that generator, so the order of calls decides what
 * each one gets. Locking a seed reseeds it at once and raises a count, by which a RandomStream
 * notices that it must seed itself again.
 */
#include "engine/core/Random.h"

#include <chrono>

#include <glm/geometric.hpp>

namespace tavrill {
namespace {
std::mt19937_64 g_generator{0x7a11c0ffeeULL};
bool g_locked = false;
std::uint64_t g_lockedSeed = 0;
std::uint64_t g_lockCount = 0;

// splitmix64's finaliser: nearby inputs give unrelated seeds.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}
}  // namespace

void Random::InitState(std::uint64_t seed) { g_generator.seed(g_locked ? g_lockedSeed : seed); }
void Random::LockSeed(std::uint64_t seed) {
    g_locked = true;
    g_lockedSeed = seed;
    ++g_lockCount;
    g_generator.seed(seed);
}
std::optional<std::uint64_t> Random::LockedSeed() {
    return g_locked ? std::optional<std::uint64_t>(g_lockedSeed) : std::nullopt;
}
std::uint64_t Random::LockCount() { return g_lockCount; }

std::uint64_t Random::StreamSeed(std::string_view stream) {
    const std::uint64_t base =
        g_locked ? g_lockedSeed
                 : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Hashing the name and mixing twice gives streams that share one base seed unrelated seeds.
    return Mix(base ^ Mix(HashName(stream)));
}

std::mt19937& RandomStream::Generator() {
    // An empty optional differs from every count, 0 included, so the first call seeds even when no
    // seed was locked.
    if (_seededAtLock != Random::LockCount()) {
        _generator.seed(static_cast<std::mt19937::result_type>(Random::StreamSeed(_name)));
        _seededAtLock = Random::LockCount();
    }
    return _generator;
}
std::mt19937_64& Random::Generator() { return g_generator; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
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
        // Points in the cube's corners are rejected and redrawn, which keeps the spread even
        // inside the sphere. Slightly over half the tries pass, so the number of draws varies by
        // call.
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len2 = glm::dot(p, p);
        // A vector this close to zero has no dependable direction to scale up, so another is
        // drawn.
        if (len2 > 1e-6f) return p / std::sqrt(len2);
    }
}

}  // namespace tavrill

/*
 * Holds stateless helpers for layers, colours, distances and level numbers, plus the game's clock
 * and shared random generator. The clock functions look first at the override kept in this file,
 * then at the real time; the millisecond part comes from a seeded stream when the run is seeded.
 */
#include "game/flow/Util.h"

#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/flow/GameResources.h"

namespace tavrill {

namespace {
std::optional<std::int64_t> g_nowOverride;
int g_millisecondsOverride = 0;
}  // namespace

int Util::GetLayer(CharacterType characterType) {
    switch (characterType) {
        case CharacterType::Enemy:
            return Layers::Enemy;
        case CharacterType::Me:
            return Layers::Hero;
    }
    return 0;
}

// Builds a mask of every targetable layer except the given one. Hero (12) gives bits 11, 13, 14
// and 19, which is 550912. A layer outside the list gives 0, a mask that matches nothing.
int Util::CreateLayerMask(int layer) {
    constexpr int targetable[] = {Layers::Enemy, Layers::Hero, Layers::DungeonGround, Layers::EditorA, Layers::Contact};
    bool known = false;
    for (int l : targetable) known |= l == layer;
    if (!known) return 0;
    int mask = 0;
    for (int l : targetable)
        if (l != layer) mask |= 1 << l;
    return mask;
}

void Util::SetLayer(GameObject* object, int layer) {
    if (object) object->SetLayerRecursively(layer);
}

glm::vec4 Util::GetColor(CharacterType characterType) {
    GameResources* resources = GameResources::Instance.Get();
    // Without a GameResources instance the same blue and red as its defaults are used; an unknown
    // side shows magenta.
    if (characterType == CharacterType::Me) return resources ? resources->BlueColor : glm::vec4(0, 0, 1, 1);
    if (characterType == CharacterType::Enemy) return resources ? resources->RedColor : glm::vec4(1, 0, 0, 1);
    return glm::vec4(1, 0, 1, 1);
}

// The limit is a squared distance, which saves the root: for a radius of 3 pass 9. Exactly at the
// limit counts as not near.
bool Util::CheckPlayerIsNear(const glm::vec3& me, const glm::vec3& target, float sqrDistance) {
    glm::vec3 d = me - target;
    return glm::dot(d, d) < sqrDistance;
}

// Despite its name, checkDistance is compared with the squared distance, so 0.01 accepts points
// less than 0.1 apart.
bool Util::V3Equal(const glm::vec3& a, const glm::vec3& b, float checkDistance) {
    glm::vec3 d = a - b;
    return glm::dot(d, d) < checkDistance;
}

// Doubles per level from 5: level 0 gives 5, level 3 gives 40. Level 28 is the last whose result
// fits a 32-bit int.
int Util::GetMaxLevelPoint(int currentLevel) { return static_cast<int>(std::pow(2.0, currentLevel) * 5.0); }

// Not clamped, so 15 of 10 gives 1.5; maxValue must not be 0.
float Util::CalculatePercentageZeroOne(float value, float maxValue) { return value / maxValue; }

// Each dungeon episode takes five ids: episode 1 has 1 to 5, and dungeon 3 of episode 2 gives 3 +
// 10 - 5 = 8. A dungeonNo above 5 would run into the next episode's ids.
int Util::GetDungeonLevelEventId(int dungeonEpisodeNo, int dungeonNo) { return dungeonNo + 5 * dungeonEpisodeNo - 5; }

std::int64_t Util::GetNowInUTCSeconds() {
    if (g_nowOverride) return *g_nowOverride;
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int Util::GetNowMilliseconds() {
    if (g_nowOverride) return g_millisecondsOverride;
    // The game draws numbers from this (the start-up seed, the device segment):
    // a seeded run takes them from its seed instead, so the run repeats.
    if (Random::LockedSeed()) {
        // Static, so later calls continue one sequence instead of repeating its first number.
        static RandomStream stream("Util.milliseconds");
        return std::uniform_int_distribution<int>(0, 999)(stream.Generator());
    }
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000);
}

void Util::OverrideNow(std::optional<std::int64_t> utcSeconds, int milliseconds) {
    // The millisecond value counts only while a second value is set; nullopt switches both off.
    g_nowOverride = utcSeconds;
    g_millisecondsOverride = milliseconds;
}

std::mt19937& Util::Rng() {
    static RandomStream rng("Util.rng");
    return rng.Generator();
}

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "game/flow/GameEnums.h"

namespace tavrill {

class GameObject;

// Collision layers the game relies on.
namespace Layers {
constexpr int ResourceNode = 8;
constexpr int Land = 10;
constexpr int Enemy = 11;
constexpr int Hero = 12;
constexpr int DungeonGround = 13;
constexpr int EditorA = 14;
constexpr int HeroTools = 15;
constexpr int FlyingAttack = 16;
constexpr int Wall = 18;
constexpr int Contact = 19;
constexpr int DeadCharacter = 21;
}  // namespace Layers

// Small shared helpers of the game.
class Util {
public:
    static int GetLayer(CharacterType characterType);
    static int CreateLayerMask(int layer);
    static void SetLayer(GameObject* object, int layer);
    static glm::vec4 GetColor(CharacterType characterType);
    static bool CheckPlayerIsNear(const glm::vec3& me, const glm::vec3& target, float sqrDistance);
    static bool V3Equal(const glm::vec3& a, const glm::vec3& b, float checkDistance);
    static int GetMaxLevelPoint(int currentLevel);
    static float CalculatePercentageZeroOne(float value, float maxValue);
    static int GetDungeonLevelEventId(int dungeonEpisodeNo, int dungeonNo);

    // Whole seconds since 1970-01-01 UTC; the only way game code reads the clock.
    static std::int64_t GetNowInUTCSeconds();
    // The millisecond part (0 to 999) of the current time; drawn from the seed in a seeded run.
    static int GetNowMilliseconds();
    // Tests (and only tests) pin the clock; nullopt returns to the real one.
    static void OverrideNow(std::optional<std::int64_t> utcSeconds, int milliseconds = 0);

    template <class T>
    static void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i-- > 1;) {
            std::uniform_int_distribution<std::size_t> pick(0, i);
            std::swap(items[pick(Rng())], items[i]);
        }
    }
    // The shuffle's own generator: from the clock, or from `--seed` when the run is seeded.
    static std::mt19937& Rng();
};

}  // namespace tavrill

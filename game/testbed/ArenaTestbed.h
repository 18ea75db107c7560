#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/flow/GameEnums.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

class ArenaGround;
class Dungeon;
class GameObject;
class SpawnManager;

// Which enemies the test arena fights: `MobCount` of them, the kinds taken in
// turn from `Mobs`.
struct ArenaTestbedOptions {
    std::vector<MobName> Mobs{MobName::Skeleton};
    int MobCount = 10;
};

// A level of one arena that starts at once: the hero stands by the start gate,
// the gates close, and the spawner places `MobCount` enemies on the arena's
// far side. No progress is recorded; once the arena is clear its end gate
// opens. For people trying a kind, for tests and for benchmarks.
class ArenaTestbed : public BaseEpisode {
public:
    static constexpr const char* kLevelPath = "testbed/Arena";
    static constexpr int kMaxMobCount = 1000;
    static constexpr float kStandHeight = 0.1f;  // metres above the floor where the characters are put
    // The next play scene builds the test arena (from `levelPath`) with these enemies.
    static void Arm(ArenaTestbedOptions options, std::string levelPath = kLevelPath);
    static void Disarm();
    static const std::optional<ArenaTestbedOptions>& Armed() { return _armed; }
    // The kinds the registry has a template for, in `MobName` order.
    static std::vector<MobName> KnownMobs();
    static std::optional<MobName> ParseMobName(const std::string& text);

    ObjectRef<tavrill::Dungeon> Arena;
    ObjectRef<tavrill::ArenaGround> Ground;  // the arena's floor: where the placement band lies
    float PlayerBearing = 90.0f;             // degrees: where the hero starts, by the start gate
    float PlayerDistance = 11.0f;            // degrees of arc from the arena's centre
    float SpawnNearest = 4.0f;               // degrees of arc from the arena's centre
    float SpawnFarthest = 12.0f;             // degrees of arc from the arena's centre
    float SpawnBearing = 270.0f;             // degrees: the middle of the placement sector
    float SpawnSpread = 200.0f;              // degrees of bearing the sector spans
    float SpawnClearance = 0.6f;             // metres kept from an obstacle's edge
    float Power = 1.0f;                      // the enemies' stat multiplier
    float OpenGateDelay = 2.0f;              // seconds from the clearing to the end gate opening

    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    tavrill::EpisodeType SetEpisodeType() override { return tavrill::EpisodeType::Dungeon; }

    // The k-th candidate place of the band, in the arena object's space: an
    // even spread over the band's area whatever the count.
    glm::vec3 Placement(int k) const;

private:
    void PlaceMobs(const ArenaTestbedOptions& options);
    bool IsClearOfObstacles(const glm::vec3& local) const;
    void OnStateChanged(GameState state);
    void OnArenaFinished();
    Routine OpenGateLater();

    static inline std::optional<ArenaTestbedOptions> _armed;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    bool _started = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

/*
 * Loads the level prefabs and checks how they are built without playing them: arena numbers, doors
 * shared by neighbours, the mix of plain and wave arenas, and a strong last fight. For each
 * dungeon the arena list goes to a helper that reads the gates of either arena type and measures
 * angles as seen from the planet's centre. A log capture opened before each load turns a warning
 * into a failure that shows its text. The planet levels get a shorter check of how many gold gates
 * and dungeons they hold.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "game/world/ArenaGround.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/DungeonGate.h"
#include "game/world/DungeonGateOutsideEventListener.h"
#include "game/world/DungeonWave.h"
#include "game/world/Episode.h"
#include "tests/game/support/GameHarness.h"
#include "tests/support/LogCapture.h"

namespace tavrill {

namespace {

// Borrowed pointers. A null start is expected for the first arena of a level.
struct ArenaGates {
    const DungeonGate* start = nullptr;
    const DungeonGate* end = nullptr;
};

// Dungeon and DungeonWave each have their own gate members, so the concrete type has to be found
// first. An arena of another type gives two null gates, which fails the door check for its
// neighbour.
ArenaGates GatesOf(const BaseDungeon& arena) {
    if (const auto* plain = dynamic_cast<const Dungeon*>(&arena))
        return {plain->DungeonGateStart.Get(), plain->DungeonGateEnd.Get()};
    if (const auto* waves = dynamic_cast<const DungeonWave*>(&arena))
        return {waves->DungeonGateStart.Get(), waves->DungeonGateEnd.Get()};
    return {};
}

// Degrees of arc from an arena's centre to a point, seen from the planet's centre.
float ArcFromCentre(const BaseDungeon& arena, const glm::vec3& point) {
    const auto* ground = arena.GetGameObject()->GetComponent<ArenaGround>();
    // FloorPoint is in the ground's local space and must be brought to world space before it can
    // be compared with gate positions. Both positions are then used as directions from the world
    // origin, which is taken as the planet's centre.
    const glm::vec3 centre = ground->GetTransform().TransformPoint(ground->FloorPoint(0.0f, 0.0f));
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN; the clamp prevents that. Perpendicular directions give 0 and so 90 degrees.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(centre), glm::normalize(point)), -1.0f, 1.0f)));
}

// The hero walks from arena to arena: each door is the end gate of one arena
// and the start gate of the next, standing where their rims touch, with the
// trigger that starts the next arena on its floor, past the door.
void ExpectNeighboursShareTheirDoors(const std::vector<ObjectRef<BaseDungeon>>& arenas) {
    EXPECT_FALSE(GatesOf(*arenas.front()).start) << "the first arena is entered by the level itself";
    for (std::size_t i = 1; i < arenas.size(); ++i) {
        SCOPED_TRACE("arena " + std::to_string(i + 1));
        const BaseDungeon& before = *arenas[i - 1];
        const BaseDungeon& next = *arenas[i];
        const DungeonGate* door = GatesOf(before).end;
        // A failed ASSERT leaves only this helper, so the caller goes on with its remaining checks
        // of the level.
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(GatesOf(next).start, door);
        const glm::vec3 at = door->GetTransform().Position();
        // The next arena's size, in degrees from centre to rim, also serves for the arena before
        // it, so neighbours must match in size to within the 1 degree tolerance.
        const float rim = next.GetGameObject()->GetComponent<ArenaGround>()->AngularSize;
        EXPECT_NEAR(ArcFromCentre(before, at), rim, 1.0f);
        EXPECT_NEAR(ArcFromCentre(next, at), rim, 1.0f);
        ASSERT_TRUE(door->OutsideEventListener);
        const glm::vec3 trigger = door->OutsideEventListener->GetTransform().Position();
        EXPECT_LT(ArcFromCentre(next, trigger), rim) << "the trigger is inside the next arena";
        EXPECT_GT(ArcFromCentre(before, trigger), rim);
    }
}

// A prefab name with the numbers its component must carry: Episode2Dungeon1 expects EpisodeNo 2
// and DungeonEpisodeNo 1.
struct DungeonFile {
    const char* name;
    int episodeNo, dungeonEpisodeNo;
};

// Every dungeon episode: 3 to 5 arenas numbered in order, plain and wave
// arenas mixed, the last a boss fight; read without a single complaint.
TEST(LevelFilesTest, DungeonEpisodesChainNumberedArenasEndingWithABoss) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    for (const DungeonFile& file : {DungeonFile{"Episode1Dungeon1", 1, 1}, DungeonFile{"Episode1Dungeon2", 1, 2},
                                    DungeonFile{"Episode1Dungeon3", 1, 3}, DungeonFile{"Episode2Dungeon1", 2, 1},
                                    DungeonFile{"Episode2Dungeon2", 2, 2}}) {
        SCOPED_TRACE(file.name);
        // Opened before the load and renewed for each file, so a warning is reported under the
        // level that caused it.
        test::LogCapture log(LogLevel::Warning);
        GameObject* level = Resources::Get().Load(std::string("EpisodePrefabs/") + file.name);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(log.lines.empty()) << log.All();
        auto* episode = level->GetComponent<DungeonEpisode>();
        ASSERT_NE(episode, nullptr);
        EXPECT_EQ(episode->EpisodeNo, file.episodeNo);
        EXPECT_EQ(episode->DungeonEpisodeNo, file.dungeonEpisodeNo);
        const auto& arenas = episode->DungeonList;
        EXPECT_GE(arenas.size(), 3u);
        EXPECT_LE(arenas.size(), 5u);
        int waves = 0;
        for (std::size_t i = 0; i < arenas.size(); ++i) {
            ASSERT_TRUE(arenas[i]);
            EXPECT_EQ(arenas[i]->DungeonNo, static_cast<int>(i + 1));
            EXPECT_EQ(arenas[i]->DungeonEpisodeNo, file.dungeonEpisodeNo);
            // The comparison adds 1 for a wave arena and 0 otherwise. The bounds below, above 0
            // and below the arena count, then require at least one arena of each sort.
            waves += dynamic_cast<DungeonWave*>(arenas[i].Get()) != nullptr;
        }
        ExpectNeighboursShareTheirDoors(arenas);
        EXPECT_GT(waves, 0);
        EXPECT_LT(waves, static_cast<int>(arenas.size()));
        auto* boss = dynamic_cast<Dungeon*>(arenas.back().Get());
        ASSERT_NE(boss, nullptr);
        // Starts at 0, so a last arena without mobs fails the check as well.
        float strongest = 0;
        for (const MobInfo& mob : boss->MobInfos) strongest = std::max(strongest, mob.Power);
        EXPECT_GE(strongest, 3.0f) << "the last arena holds a boss";
    }
    for (const char* planet : {"Episode1", "Episode2", "CreativeUnlockEpisode"}) {
        test::LogCapture log(LogLevel::Warning);
        GameObject* level = Resources::Get().Load(std::string("EpisodePrefabs/") + planet);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(log.lines.empty()) << planet << "\n" << log.All();
        auto* episode = level->GetComponent<Episode>();
        ASSERT_NE(episode, nullptr);
        EXPECT_EQ(episode->GoldTeleportGates.size(), 1u) << planet;
        EXPECT_EQ(episode->Dungeons.size(), 1u) << planet;
    }
}

}  // namespace

}  // namespace tavrill

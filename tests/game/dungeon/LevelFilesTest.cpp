#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/DungeonWave.h"
#include "game/world/Episode.h"
#include "tests/game/support/GameHarness.h"
#include "tests/support/LogCapture.h"

namespace tavrill {

namespace {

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
            waves += dynamic_cast<DungeonWave*>(arenas[i].Get()) != nullptr;
        }
        EXPECT_GT(waves, 0);
        EXPECT_LT(waves, static_cast<int>(arenas.size()));
        auto* boss = dynamic_cast<Dungeon*>(arenas.back().Get());
        ASSERT_NE(boss, nullptr);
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

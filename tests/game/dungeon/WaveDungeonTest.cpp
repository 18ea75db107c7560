/*
 * Runs a wave arena built in code and checks when waves come, how they end and what happens when
 * mobs cannot be placed. Build makes the arena and subscribes to its three events, which are
 * written as short strings into one list, so a single comparison covers both content and order.
 * Each test calls Build first, then StartDungeon, and moves on by killing the living mobs or by
 * stepping time. The last test also empties the prefab table, which it has to do before the
 * dungeon starts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/flow/PrefabManager.h"
#include "game/world/DungeonWave.h"
#include "game/world/SpawnManager.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/LogCapture.h"

namespace tavrill {

namespace {

// A wave arena on the test ground: three waves of skeletons with the given
// timers, spawned at points round the hero.
class WaveDungeonTest : public testing::Test, public EnemyFixture {
protected:
    void Build(const std::vector<int>& mobsPerWave, int spawnPoints) {
        // Only the test clears waves: the hero's arrows do nothing and the enemies cannot kill it.
        Hero().PlayerInfo.HitDamage = 0.0f;
        Hero().PlayerInfo.MaxHealth = Hero().PlayerInfo.Health = 1e9f;
        const int graph = AddNavPatch(FromHero(6.0f), 20.0f);
        GameObject* arena = GameObject::Create("WaveArena");
        // The arena stays inactive until its waves and spawn points are filled in, so the
        // component never becomes active with half of its data.
        arena->SetActive(false);
        _dungeon = arena->AddComponent<DungeonWave>();
        _dungeon->DungeonEpisodeNo = 1;
        _dungeon->DungeonNo = 2;
        _dungeon->NavMeshGraph = graph;
        const float times[] = {10.0f, 20.0f, 30.0f};
        for (std::size_t w = 0; w < mobsPerWave.size(); ++w) {
            DungeonWave::WaveInfo wave;
            // Waves 0, 1 and 2 get 10, 20 and 30 s; a fourth would start again at 10.
            wave.WaveTime = times[w % 3];
            for (int i = 0; i < mobsPerWave[w]; ++i)
                wave.MobInfos.push_back({"Skeleton", Resources::Get().Load("prefabs/Skeleton"), MobName::Skeleton, 1});
            _dungeon->WaveInfos.push_back(wave);
        }
        // The points lie 5, 6, 7 and so on from the hero. A count of 0 leaves the list empty,
        // which one test relies on.
        for (int i = 0; i < spawnPoints; ++i) {
            GameObject* point = GameObject::Create("WavePoint");
            point->GetTransform().SetPosition(FromHero(5.0f + static_cast<float>(i)));
            _dungeon->SpawnPoints.emplace_back(point);
        }
        arena->SetActive(true);
        _subscriptions.push_back(DungeonWave::DungeonWaveStarted.Subscribe(
            [this](int, int, int wave, int count, float time) { events.push_back(Started(wave, count, time)); }));
        _subscriptions.push_back(DungeonWave::DungeonFinished.Subscribe(
            [this](int, int no) { events.push_back("finished " + std::to_string(no)); }));
        _subscriptions.push_back(DungeonWave::DungeonWaveFinished.Subscribe(
            [this](int, int no) { events.push_back("waves over " + std::to_string(no)); }));
    }
    // Formats wave 1 of 3 with 20 s as "wave 1/3 20". The wave index counts from 0, the second
    // number is the total of waves, and the time is cut to whole seconds.
    static std::string Started(int wave, int count, float time) {
        return "wave " + std::to_string(wave) + "/" + std::to_string(count) + " " +
               std::to_string(static_cast<int>(time));
    }

    SpawnManager& Spawner() { return *GameController::Instance->SpawnManager(); }
    std::size_t Living() { return Spawner().ActiveMobList.size(); }
    // Clears exactly one wave. The last death can bring the next wave within this same call, and
    // since the targets were copied beforehand, the newcomers are not hit.
    void KillAll() {
        std::vector<BaseMobController*> mobs;
        for (auto& mob : Spawner().ActiveMobList) mobs.push_back(static_cast<BaseMobController*>(mob.Get()));
        for (BaseMobController* mob : mobs) mob->PlayerProjectileDamaged(&Hero(), mob->PlayerInfo.MaxHealth * 10.0f);
    }

    DungeonWave* _dungeon = nullptr;
    std::vector<std::string> events;
    std::vector<Subscription> _subscriptions;
};

TEST_F(WaveDungeonTest, UnclearedWavesComeOnTheTimerOfTheWaveThatFollows) {
    Build({2, 2, 2}, 8);
    _dungeon->StartDungeon();
    EXPECT_EQ(events, std::vector<std::string>{"wave 0/3 10"}) << "the first wave's own time is only reported";
    EXPECT_EQ(Living(), 2u);
    // Time to add, then the expected number of events and of living mobs. The first 19.8 s leave
    // wave 0 alone with 2 mobs; 0.4 s more passes the 20 s mark, so wave 1 joins and 4 are alive.
    // The closing 40 s show that nothing else is reported while the 6 mobs live.
    struct Check {
        double step;
        std::size_t waves, living;
    };
    // Wave 1 waits its own 20 s, wave 2 its 30 s; the living stay.
    for (const Check& c : {Check{19.8, 1, 2}, Check{0.4, 2, 4}, Check{29.8, 2, 4}, Check{0.4, 3, 6}, Check{40, 3, 6}}) {
        Step(c.step);
        EXPECT_EQ(events.size(), c.waves) << "after another " << c.step << " s";
        EXPECT_EQ(Living(), c.living) << "after another " << c.step << " s";
    }
    EXPECT_EQ(events.back(), "wave 2/3 30");
    EXPECT_EQ(Spawner().CurrentDungeon(), _dungeon);
}

TEST_F(WaveDungeonTest, ClearingAWaveStartsTheNextAtOnceAndTheLastFinishesTheArenaOnce) {
    Build({2, 3, 1}, 8);
    _dungeon->StartDungeon();
    KillAll();
    EXPECT_EQ(events.size(), 2u) << "the cleared wave's successor comes at once";
    EXPECT_EQ(Living(), 3u);
    EXPECT_EQ(Spawner().CurrentDungeon(), _dungeon) << "a wave arena stays current between waves";
    // These two calls kill the 3 mobs of the second wave and the single mob of the third.
    KillAll();
    KillAll();
    Step(1.0);
    // The order is part of the check: the arena reports itself finished before it reports its
    // waves over. The 2 in both is the DungeonNo set in Build.
    const std::vector<std::string> expected{"wave 0/3 10", "wave 1/3 20", "wave 2/3 30", "finished 2", "waves over 2"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(_dungeon->IsDungeonFinished);
    // Twice the longest wave time, so a timer still running would show up as an extra event.
    Step(60.0);
    _dungeon->StartDungeon();
    EXPECT_EQ(events, expected) << "a finished arena neither times out nor starts again";
}

TEST_F(WaveDungeonTest, AWaveLargerThanItsSpawnPointsPlacesWhatFitsAndSaysSoOnce) {
    // Five mobs for three points: three are placed and two are dropped, yet the single warning
    // covers both.
    Build({5, 1}, 3);
    test::LogCapture log(LogLevel::Warning);
    _dungeon->StartDungeon();
    EXPECT_EQ(Living(), 3u);
    int lines = 0;
    // Counts only the lines that name the arena, adding 1 for each match, so unrelated warnings do
    // not disturb the result.
    for (const std::string& line : log.lines) lines += line.find("WaveArena") != std::string::npos;
    EXPECT_EQ(lines, 1) << log.All();
    KillAll();
    EXPECT_EQ(Living(), 1u) << "the next wave still comes";
    KillAll();
    EXPECT_TRUE(_dungeon->IsDungeonFinished);
}

TEST_F(WaveDungeonTest, AnArenaWithoutSpawnPointsRunsThroughItsWavesWithoutWaiting) {
    Build({2, 2}, 0);
    // With no points no mob ever lives, so each wave counts as cleared at once and the whole arena
    // ends inside this call, without a Step.
    _dungeon->StartDungeon();
    EXPECT_EQ(Living(), 0u);
    EXPECT_TRUE(_dungeon->IsDungeonFinished);
    EXPECT_EQ(events.back(), "waves over 2");
}

}  // namespace

}  // namespace tavrill

namespace tavrill {

namespace {

TEST_F(WaveDungeonTest, AKindWithoutATemplateIsLeftOutWithOneLineAndTheRestSpawn) {
    // A game whose enemy table lost every template: a kind named by the level is then missing.
    PrefabManager& table = *PrefabManager::Instance;
    table.Mobs.clear();
    table.BossMobs.clear();
    table.GenericMobs.clear();
    // Awake runs again after the lists are emptied so that the lookup reflects them; the ASSERT
    // below confirms it before the test goes on.
    table.Awake();
    ASSERT_EQ(table.GetMobPrefab(MobName::GolemEarth), nullptr);
    Build({2}, 8);
    DungeonWave::WaveInfo& wave = _dungeon->WaveInfos[0];
    // Two entries of the same missing kind, so the single expected line shows that the warning is
    // given per kind and not per entry. The skeletons still spawn because Build stored a prefab in
    // their own entries.
    wave.MobInfos.push_back({"missing", {}, MobName::GolemEarth, 1.0f});
    wave.MobInfos.push_back({"missing again", {}, MobName::GolemEarth, 1.0f});
    test::LogCapture log(LogLevel::Warning);
    _dungeon->StartDungeon();
    EXPECT_EQ(Living(), 2u) << "the two skeletons with their own template";
    int lines = 0;
    for (const std::string& line : log.lines) lines += line.find("GolemEarth") != std::string::npos;
    EXPECT_EQ(lines, 1) << log.All();
}

}  // namespace

}  // namespace tavrill

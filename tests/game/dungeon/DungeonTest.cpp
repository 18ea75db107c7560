/*
 * Checks a plain arena from the hero's arrival at the start gate to the finish after the last
 * death. The fixture builds the arena by hand with two mobs, and its subscriptions turn the
 * spawner's and dungeon's events into counters. Tests raise the gate event, let the spawner fill
 * its mob list, kill the mobs and compare the counters, which shows that repeated triggers and
 * repeated deaths have no second effect.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "game/characters/PlayerController.h"
#include "game/economy/EconomyUtil.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonGate.h"
#include "game/world/DungeonGateOutsideEventListener.h"
#include "game/world/SpawnManager.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tavrill {

namespace {

// A plain arena on the test ground with a start gate, a patch to walk on and
// a skeleton and a wolf at points near the hero.
class DungeonTest : public testing::Test, public EnemyFixture {
protected:
    DungeonTest() {
        const int graph = AddNavPatch(FromHero(6.0f), 16.0f);
        GameObject* arena = GameObject::Create("TestArena");
        // Arena and gate stay inactive while they are put together, so that whatever their
        // components do on activation finds the gate, graph, numbers and mobs already set.
        arena->SetActive(false);
        GameObject* gate = GameObject::Create("StartGate");
        gate->SetActive(false);
        auto* outside = gate->AddComponent<DungeonGateOutsideEventListener>();
        auto* start = gate->AddComponent<DungeonGate>();
        start->OutsideEventListener = outside;
        gate->SetActive(true);
        _dungeon = arena->AddComponent<Dungeon>();
        _dungeon->DungeonEpisodeNo = 1;
        _dungeon->DungeonNo = 2;
        _dungeon->NavMeshGraph = graph;
        _dungeon->DungeonGateStart = start;
        AddMob("prefabs/Skeleton", MobName::Skeleton, 4.0f, 1.0f);
        AddMob("prefabs/Wolf", MobName::Wolf, 8.0f, 2.0f);
        arena->SetActive(true);
        _subscriptions.push_back(SpawnManager::MobsCleared.Subscribe([this] { ++cleared; }));
        // Keeps each announced number in order, so a repeated or skipped announcement shows up in
        // the comparison.
        _subscriptions.push_back(SpawnManager::MobCountChanged.Subscribe([this](int n) { counts.push_back(n); }));
        _subscriptions.push_back(Dungeon::DungeonStarted.Subscribe([this](int, int) { ++started; }));
        _subscriptions.push_back(Dungeon::DungeonFinished.Subscribe([this](int, int) { ++finished; }));
        _outside = outside;
    }

    // Needs _dungeon to be set, and belongs before the arena is activated. The power given here
    // scales the mob's health and attack.
    void AddMob(const char* prefab, MobName name, float metres, float power) {
        GameObject* point = GameObject::Create("SpawnPoint");
        point->GetTransform().SetPosition(FromHero(metres));
        _dungeon->MobInfos.push_back(MobInfo{Resources::Get().Load(prefab), point, name, power});
    }

    SpawnManager& Spawner() { return *GameController::Instance->SpawnManager(); }
    // Raises the listener's event directly, without moving the hero to the gate.
    void HeroAtGate() { _outside->PlayerOutsideTriggered.Raise(); }
    void Kill(BaseMobController& mob) { mob.PlayerProjectileDamaged(&Hero(), mob.PlayerInfo.MaxHealth * 10.0f); }

    // Plain pointers to components owned by their scene objects; the fixture does not delete them.
    Dungeon* _dungeon = nullptr;
    DungeonGateOutsideEventListener* _outside = nullptr;
    int cleared = 0, started = 0, finished = 0;
    std::vector<int> counts;
    std::vector<Subscription> _subscriptions;
};

TEST_F(DungeonTest, HeroAtTheStartGateSpawnsTheArenaOnceWithItsStats) {
    HeroAtGate();
    HeroAtGate();
    ASSERT_EQ(Spawner().ActiveMobList.size(), 2u);
    EXPECT_EQ(started, 1) << "a second pass through the gate starts nothing";
    // One announcement of 2 for the whole group, not 1 and then 2.
    EXPECT_EQ(counts, std::vector<int>{2});
    EXPECT_EQ(Spawner().CurrentDungeon(), _dungeon);
    const int episodeNo = GameController::Instance->LevelController()->EpisodeNo;
    for (std::size_t i = 0; i < 2; ++i) {
        auto& mob = static_cast<BaseMobController&>(*Spawner().ActiveMobList[i]);
        const float power = _dungeon->MobInfos[i].Power;
        EXPECT_EQ(mob.GetGameObject()->Name(), "Mob-" + _dungeon->MobInfos[i].Prefab->Name());
        // Health grows with the full power and attack with half of it, while defence ignores it.
        // The wolf with power 2 gets double health and 2 * 0.5 = 1 times the attack; the skeleton
        // with power 1 gets plain health and half the attack.
        EXPECT_FLOAT_EQ(mob.PlayerInfo.MaxHealth, EconomyUtil::GetMobHealth(episodeNo, 2) * power);
        EXPECT_FLOAT_EQ(mob.PlayerInfo.HitDamage, power * 0.5f * EconomyUtil::GetMobAttack(episodeNo, 2));
        EXPECT_FLOAT_EQ(mob.PlayerInfo.Defence, EconomyUtil::GetMobDefence(episodeNo, 2));
        EXPECT_EQ(mob.Dungeon.Get(), _dungeon);
        // The mask has one bit per graph, so graph 3 would give 8, and the agent is kept to this
        // arena's graph alone.
        EXPECT_EQ(mob.Agent()->GraphMask, 1u << _dungeon->NavMeshGraph);
    }
}

TEST_F(DungeonTest, TheLastTwoDyingInOneStepFinishTheArenaOnce) {
    HeroAtGate();
    // Both references are taken before the first kill, since the list shrinks as mobs die and
    // index 1 would no longer be valid.
    auto& first = static_cast<BaseMobController&>(*Spawner().ActiveMobList[0]);
    auto& second = static_cast<BaseMobController&>(*Spawner().ActiveMobList[1]);
    Kill(first);
    Kill(second);
    Spawner().OnPlayerDead(&second, &Hero());  // the same death told again
    Step(0.5);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(_dungeon->IsDungeonFinished);
    EXPECT_TRUE(_dungeon->IsDungeonStarted) << "a finished arena cannot be started again";
    EXPECT_EQ(Spawner().CurrentDungeon(), nullptr) << "a plain arena is forgotten once finished";
    // The count is 2 at the start, then 1 and 0 as the mobs die. A further 0 is announced, yet
    // cleared and finished both stay at 1.
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0, 0}));
    HeroAtGate();
    EXPECT_EQ(started, 1);
}

TEST(DungeonEventIndex, FiveArenasPerDungeonEpisode) {
    // Episodes count from 1 and take five numbers each: (2 - 1) * 5 + 3 = 8, and the very first
    // arena gets 1.
    EXPECT_EQ(Dungeon::EventIndex(2, 3), 8);
    EXPECT_EQ(Dungeon::EventIndex(1, 1), 1);
}

}  // namespace

}  // namespace tavrill

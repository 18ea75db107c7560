#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/DungeonGate.h"
#include "game/world/DungeonGateOutsideEventListener.h"
#include "game/world/DungeonWave.h"
#include "game/world/SpawnManager.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {

namespace {

// The first dungeon of planet 1, entered as its teleport gate does it; the
// game can be killed and started again on the same data folder.
class ArenaLevelTest : public testing::Test {
protected:
    ArenaLevelTest() {
        Boot();
        GameController::Instance->LoadLevel(true, 1, 1, {0, 19.6f, 0});
        game->Step(1.5);
    }
    void Boot() {
        game = std::make_unique<GameHarness>(dir.Path());
        game->Start();
        _subscriptions.clear();
        _subscriptions.push_back(SpawnManager::MobsCleared.Subscribe([this] { ++cleared; }));
        _subscriptions.push_back(
            DungeonEpisode::DungeonEpisodeFinished.Subscribe([this](int no) { won.push_back(no); }));
    }
    // The record reaches the disk, then the process dies and starts again.
    void KillAndRestart() {
        game->Step(2.5);
        _subscriptions.clear();
        game.reset();
        Boot();
    }

    DungeonEpisode& Level() const {
        return *static_cast<DungeonEpisode*>(GameController::Instance->LevelController()->CurrentEpisode.Get());
    }
    BaseDungeon& Arena(int no) const { return *Level().DungeonList[no - 1]; }
    SpawnManager& Spawner() const { return *GameController::Instance->SpawnManager(); }
    PlayerController& Hero() const { return *Spawner().InstantiatedPlayer; }

    void KillAll() {
        std::vector<BaseMobController*> mobs;
        for (auto& mob : Spawner().ActiveMobList) mobs.push_back(static_cast<BaseMobController*>(mob.Get()));
        for (BaseMobController* mob : mobs) mob->PlayerProjectileDamaged(&Hero(), mob->PlayerInfo.MaxHealth * 10.0f);
    }
    void WalkInto(DungeonGate& gate) {
        Hero().GetTransform().SetPosition(gate.OutsideEventListener->GetGameObject()->GetTransform().Position());
        game->Step(0.2);
    }

    TempDataDir dir;
    std::unique_ptr<GameHarness> game;
    int cleared = 0;
    std::vector<int> won;
    std::vector<Subscription> _subscriptions;
};

TEST_F(ArenaLevelTest, AReopenedEpisodeContinuesAtTheArenaReachedWithTheHeroAsItLeftAndWinsOnce) {
    ASSERT_EQ(Level().DungeonList.size(), 3u);
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Playing);
    for (int no : {1, 2, 3}) {
        EXPECT_EQ(Arena(no).DungeonNo, no);
        EXPECT_GE(Arena(no).NavMeshGraph, 0) << "arena " << no << " has its walkable graph";
    }
    auto& first = static_cast<Dungeon&>(Arena(1));
    auto& second = static_cast<DungeonWave&>(Arena(2));
    // The door between two arenas is the first one's end gate and the next one's start gate.
    EXPECT_EQ(second.DungeonGateStart.Get(), first.DungeonGateEnd.Get());
    EXPECT_EQ(static_cast<Dungeon&>(Arena(3)).DungeonGateStart.Get(), second.DungeonGateEnd.Get());
    // The first arena starts with the level: its enemies stand at their points.
    ASSERT_EQ(Spawner().ActiveMobList.size(), first.MobInfos.size());
    KillAll();
    game->Step(0.1);
    EXPECT_EQ(game->User().GetDungeonNo(), 2);
    EXPECT_FALSE(first.DungeonGateEnd->GateIsOpen);
    game->Step(2.0);
    EXPECT_TRUE(first.DungeonGateEnd->GateIsOpen) << "the way on opens 2 s after the finish";

    // The second arena sends its waves; clearing each brings the next at once.
    WalkInto(*second.DungeonGateStart);
    EXPECT_TRUE(second.IsDungeonStarted);
    EXPECT_EQ(Level().CurrentDungeon.Get(), &second);
    EXPECT_FALSE(second.DungeonGateStart->GateIsOpen) << "the door closes behind the hero";
    for (int wave = 0; wave < second.WaveCount(); ++wave) {
        ASSERT_FALSE(Spawner().ActiveMobList.empty()) << "wave " << wave;
        KillAll();
    }
    EXPECT_TRUE(second.IsDungeonFinished);
    EXPECT_EQ(game->User().GetDungeonNo(), 3);

    // What the hero gained on the way (once the last gold has arrived), stored as the game stores it.
    game->Step(3.0);
    PlayerController& hero = Hero();
    hero.PlayerInfo.Level = 3;
    hero.PlayerInfo.LevelPoint = 7;
    hero.PlayerInfo.Health = 57.0f;
    hero.PlayerInfo.AddPowerUp(PowerUpType::Ricochet);
    hero.PlayerInfo.AddPowerUp(PowerUpType::BackArrow);
    Level().EarnedGold = 123;
    PlayerController::PlayerGainedPoint.Raise(&hero, 3, 7, hero.PlayerInfo.MaxLevelPoint);

    KillAndRestart();
    ASSERT_NE(dynamic_cast<DungeonEpisode*>(&Level()), nullptr) << "the restart goes back into the dungeon";
    EXPECT_EQ(Level().CurrentDungeon.Get(), &Arena(3));
    EXPECT_FLOAT_EQ(Hero().PlayerInfo.Health, 57.0f);
    EXPECT_EQ(Hero().PlayerInfo.Level, 3);
    EXPECT_EQ(Hero().PlayerInfo.PowerUpList, (std::vector<PowerUpType>{PowerUpType::Ricochet, PowerUpType::BackArrow}));
    EXPECT_EQ(Level().EarnedGold, 123);
    ASSERT_EQ(Spawner().ActiveMobList.size(), Arena(3).MobInfos.size()) << "the third arena starts with the level";

    KillAll();
    game->Step(1.0);
    KillAll();  // nothing is left; a second clear must not win again
    game->Step(1.0);
    EXPECT_EQ(won, std::vector<int>{1});
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Win);
    EXPECT_EQ(game->User().GetFinishedDungeonList(), std::vector<std::string>{"1-1"});
    EXPECT_FALSE(game->User().IsInDungeon()) << "the next load is the planet";
}

}  // namespace

}  // namespace tavrill

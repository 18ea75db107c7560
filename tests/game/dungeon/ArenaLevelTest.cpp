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
#include "game/world/SpawnManager.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {

namespace {

// The first dungeon of planet 1, entered as its teleport gate does it.
class ArenaLevelTest : public testing::Test {
protected:
    ArenaLevelTest() {
        game.Start();
        _subscriptions.push_back(SpawnManager::MobsCleared.Subscribe([this] { ++cleared; }));
        _subscriptions.push_back(
            DungeonEpisode::DungeonEpisodeFinished.Subscribe([this](int no) { won.push_back(no); }));
        GameController::Instance->LoadLevel(true, 1, 1, {0, 19.6f, 0});
        game.Step(1.5);
    }

    DungeonEpisode& Level() const {
        return *static_cast<DungeonEpisode*>(GameController::Instance->LevelController()->CurrentEpisode.Get());
    }
    Dungeon& Arena(int no) const { return *static_cast<Dungeon*>(Level().DungeonList[no - 1].Get()); }
    SpawnManager& Spawner() const { return *GameController::Instance->SpawnManager(); }
    PlayerController& Hero() const { return *Spawner().InstantiatedPlayer; }

    void KillAll() {
        std::vector<BaseMobController*> mobs;
        for (auto& mob : Spawner().ActiveMobList) mobs.push_back(static_cast<BaseMobController*>(mob.Get()));
        for (BaseMobController* mob : mobs) mob->PlayerProjectileDamaged(&Hero(), mob->PlayerInfo.MaxHealth * 10.0f);
    }

    TempDataDir dir;
    GameHarness game{dir.Path()};
    int cleared = 0;
    std::vector<int> won;
    std::vector<Subscription> _subscriptions;
};

TEST_F(ArenaLevelTest, TwoArenasFoughtThroughRecordTheDungeonAndSendTheHeroHome) {
    ASSERT_NE(dynamic_cast<DungeonEpisode*>(GameController::Instance->LevelController()->CurrentEpisode.Get()),
              nullptr);
    ASSERT_EQ(Level().DungeonList.size(), 2u);
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Playing);
    for (int no : {1, 2}) {
        EXPECT_GE(Arena(no).NavMeshGraph, 0) << "arena " << no << " has its walkable graph";
        EXPECT_FALSE(Arena(no).DungeonGateStart->GateIsOpen);
    }
    // The first arena starts with the level: its enemies stand at their points.
    ASSERT_EQ(Spawner().ActiveMobList.size(), Arena(1).MobInfos.size());
    for (std::size_t i = 0; i < Arena(1).MobInfos.size(); ++i) {
        const glm::vec3 point = Arena(1).MobInfos[i].SpawnPoint->GetTransform().Position();
        EXPECT_EQ(static_cast<BaseMobController&>(*Spawner().ActiveMobList[i]).PlayerInfo.SpawnPoint, point);
    }
    KillAll();
    game.Step(0.1);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(game.User().GetDungeonNo(), 2) << "a reload would continue in the second arena";
    EXPECT_FALSE(Arena(1).DungeonGateEnd->GateIsOpen);
    game.Step(2.0);
    EXPECT_TRUE(Arena(1).DungeonGateEnd->GateIsOpen) << "the way on opens 2 s after the finish";
    EXPECT_TRUE(won.empty());

    // The hero steps into the second arena's start gate.
    GameObject& trigger = *Arena(2).DungeonGateStart->OutsideEventListener->GetGameObject();
    const glm::vec3 at = trigger.GetTransform().Position();
    Hero().GetTransform().SetPosition(at);
    game.Step(0.2);
    EXPECT_TRUE(Arena(2).IsDungeonStarted);
    EXPECT_FALSE(Arena(2).DungeonGateStart->GateIsOpen);
    ASSERT_EQ(Spawner().ActiveMobList.size(), Arena(2).MobInfos.size());
    KillAll();
    game.Step(1.0);
    EXPECT_EQ(cleared, 2);
    EXPECT_EQ(won, std::vector<int>{1});
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Win);
    EXPECT_EQ(game.User().GetFinishedDungeonList(), std::vector<std::string>{"1-1"});
    EXPECT_FALSE(game.User().IsInDungeon()) << "the next load is the planet";
    EXPECT_EQ(LevelController::LevelName(game.User().IsInDungeon(), 1, 1), "Episode1");
}

}  // namespace

}  // namespace tavrill

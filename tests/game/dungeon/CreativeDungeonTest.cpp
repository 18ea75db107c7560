/*
 * Plays the recording levels through the normal level loading and checks how their fights start,
 * finish and win. Play writes the creative configuration, loads the level and makes the hero hard
 * to kill; the tests then reach the arena through the current episode. KillAll ends a fight by
 * damaging the listed mobs, and the state subscription counts the wins. Play has to come before a
 * test keeps references to the level or hero, since it loads a new one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/KeyUI.h"
#include "game/world/CreativeDungeon.h"
#include "game/world/CreativeUnlockDungeon.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/DungeonEvent.h"
#include "game/world/DungeonGateCreative.h"
#include "game/world/Episode.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {

namespace {

// The recording levels, turned on through the creative configuration's custom episode.
class CreativeDungeonTest : public testing::Test {
protected:
    CreativeDungeonTest() {
        game.Start();
        // The comparison binds tighter than +=, so a change to Win adds 1 and a change to another
        // state adds 0.
        _subscriptions.push_back(
            GameController::StateChanged.Subscribe([this](GameState s, int) { wins += s == GameState::Win; }));
    }
    // The name is a prefab under EpisodePrefabs, so "CreativeDungeon" loads
    // EpisodePrefabs/CreativeDungeon. The configuration must be filled in before LoadLevel, which
    // takes the custom episode from it.
    void Play(const char* level) {
        CreativeController& creative = *game.Registry().CreativeController;
        creative.IsActive = true;
        creative.EnableCustomEpisode = true;
        creative.CustomEpisodePrefab = Resources::Get().Load(std::string("EpisodePrefabs/") + level);
        GameController::Instance->LoadLevel();
        game.Step(1.0);
        // Set after the load because Hero() returns the player of the current level. The huge
        // value keeps the mobs from ending the test by killing the hero.
        Hero().PlayerInfo.MaxHealth = Hero().PlayerInfo.Health = 1e9f;
    }
    BaseEpisode& Level() const { return *GameController::Instance->LevelController()->CurrentEpisode; }
    SpawnManager& Spawner() const { return *GameController::Instance->SpawnManager(); }
    PlayerController& Hero() const { return *Spawner().InstantiatedPlayer; }
    // Copies the pointers first, because a death can change ActiveMobList while it is being
    // walked. Ten times the maximum health leaves room for defence: a mob with 100 health takes a
    // hit of 1000. The cast is unchecked, so the list must hold nothing but mobs.
    void KillAll() {
        std::vector<BaseMobController*> mobs;
        for (auto& mob : Spawner().ActiveMobList) mobs.push_back(static_cast<BaseMobController*>(mob.Get()));
        for (BaseMobController* mob : mobs) mob->PlayerProjectileDamaged(&Hero(), mob->PlayerInfo.MaxHealth * 10.0f);
    }

    // Declared before the game, which is built on its path; members are destroyed in reverse
    // order, so the folder object outlives the game.
    TempDataDir dir;
    GameHarness game{dir.Path()};
    int wins = 0;
    std::vector<Subscription> _subscriptions;
};

TEST_F(CreativeDungeonTest, ACreativeArenaFightsOneKindAtEveryPositionAndWinsTheLevel) {
    Play("CreativeDungeon");
    auto* episode = dynamic_cast<DungeonEpisode*>(&Level());
    ASSERT_NE(episode, nullptr);
    auto& arena = static_cast<CreativeDungeon&>(*episode->DungeonList[0]);
    ASSERT_EQ(Spawner().ActiveMobList.size(), arena.SpawnPositions.size());
    for (auto& mob : Spawner().ActiveMobList) EXPECT_EQ(mob->GetGameObject()->Name(), "Mob-Wolf");
    KillAll();
    game.Step(0.5);
    EXPECT_EQ(wins, 1);
}

TEST_F(CreativeDungeonTest, TheUnlockArenaAppearsWithAnyUnlockAndFinishesAPlanetWithNoOtherDungeon) {
    Play("CreativeUnlockEpisode");
    auto* planet = dynamic_cast<Episode*>(&Level());
    ASSERT_NE(planet, nullptr);
    auto& arena = static_cast<CreativeUnlockDungeon&>(*planet->Dungeons[0]);
    EXPECT_EQ(arena.GetTransform().LocalScale().x, 0.0f) << "hidden until an unlock";
    int unlocked = 0;
    Subscription s = CreativeUnlockDungeon::DungeonUnlocked.Subscribe([&](CreativeUnlockDungeon*) { ++unlocked; });
    // Raised by hand with the fourth unlock of the planet, so the test needs no hero walking there
    // or paying for it.
    UnlockEvent::UnlockCompleted.Raise(planet->UnlockEvents[3].Get());
    game.Step(0.5);
    EXPECT_EQ(unlocked, 1);
    EXPECT_FLOAT_EQ(arena.GetTransform().LocalScale().x, 1.0f);

    Hero().IsSwimming = true;
    // Raising the event stands in for the hero walking in, which lets the test set the swimming
    // flag independently of where the hero is.
    arena.InsideDungeonEvent->DungeonEventTriggered.Raise(true);
    EXPECT_FALSE(arena.IsStarted()) << "a swimming hero does not start it";
    Hero().IsSwimming = false;
    arena.InsideDungeonEvent->DungeonEventTriggered.Raise(true);
    EXPECT_TRUE(arena.IsStarted());
    EXPECT_TRUE(arena.DungeonGate->IsGateClosed);
    EXPECT_EQ(Spawner().ActiveMobList.size(), arena.MobInfos.size());
    KillAll();
    game.Step(0.5);
    EXPECT_TRUE(arena.IsDungeonCompleted);
    EXPECT_FALSE(arena.DungeonGate->IsGateClosed);
    EXPECT_EQ(wins, 1) << "its only dungeon done, the planet is won";
    const KeyUI* keys = GameController::Instance->GameplayUI()->GetGameObject()->GetComponent<KeyUI>();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->CompletedDungeons(), std::vector<int>{1});

    arena.InsideDungeonEvent->DungeonEventTriggered.Raise(true);
    EXPECT_FALSE(arena.IsStarted()) << "not again before the hero passed the gate";
    // This event is what makes the arena ready again: the same inside trigger is refused just
    // before it and accepted just after.
    arena.DungeonGate->DungeonPlayerOutsideEventTriggered.Raise();
    arena.InsideDungeonEvent->DungeonEventTriggered.Raise(true);
    EXPECT_TRUE(arena.IsStarted()) << "replayed after passing the gate";
}

}  // namespace

}  // namespace tavrill

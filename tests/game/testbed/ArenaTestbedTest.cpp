/*
 * Runs the real game with a test arena switched on and checks how the arena is laid out and what
 * happens once it is cleared. The fixture arms the arena before starting the game, so both tests
 * begin with seven mobs already spawned and the hero inside. The first test looks at placement
 * without advancing time. The second kills the mobs, then steps the clock to follow the end gate's
 * door down and up again, and finishes by checking that the user's progress is untouched.
 */
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/testbed/ArenaTestbed.h"
#include "game/world/ArenaGround.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonGate.h"
#include "game/world/SpawnManager.h"
#include "tests/game/support/GameHarness.h"

namespace tavrill {

namespace {

class ArenaTestbedTest : public testing::Test {
protected:
    ArenaTestbedTest() {
        // The arena has to be armed before Start, because the tests read it as the current episode
        // straight afterwards. The members below are already built when this body runs.
        ArenaTestbed::Arm({.Mobs = {MobName::Skeleton, MobName::Wolf}, .MobCount = 7});
        game.Start();
    }
    // The armed state is reached through static calls rather than a fixture member, so it has to
    // be undone here or it would carry over into later tests. This body runs while the game member
    // is still alive.
    ~ArenaTestbedTest() override { ArenaTestbed::Disarm(); }

    // The cast is unchecked, so it needs the armed arena to be the current episode; the first test
    // asserts that with a dynamic_cast before calling this.
    ArenaTestbed& Level() const {
        return *static_cast<ArenaTestbed*>(GameController::Instance->LevelController()->CurrentEpisode.Get());
    }
    SpawnManager& Spawner() const { return *GameController::Instance->SpawnManager(); }

    // Must stay above the harness: members are built in declaration order, and the harness takes
    // this directory's path.
    TempDataDir dir;
    GameHarness game{dir.Path()};
};

TEST_F(ArenaTestbedTest, TheHeroStartsByTheClosedGateWithTheKindsInTurnClearOfTheRocks) {
    ASSERT_NE(dynamic_cast<ArenaTestbed*>(GameController::Instance->LevelController()->CurrentEpisode.Get()), nullptr);
    Dungeon& arena = *Level().Arena;
    const ArenaGround& ground = *Level().Ground;
    EXPECT_TRUE(arena.IsDungeonStarted);
    EXPECT_FALSE(arena.DungeonGateStart->GateIsOpen);
    EXPECT_FALSE(arena.DungeonGateEnd->GateIsOpen);
    ASSERT_EQ(Spawner().ActiveMobList.size(), 7u);
    ASSERT_EQ(arena.MobInfos.size(), 7u);
    for (std::size_t i = 0; i < arena.MobInfos.size(); ++i) {
        const MobInfo& info = arena.MobInfos[i];
        // Two kinds dealt in turn over seven mobs give skeletons at 0, 2, 4 and 6 and wolves at 1,
        // 3 and 5.
        EXPECT_EQ(info.Name, i % 2 == 0 ? MobName::Skeleton : MobName::Wolf) << i;
        // Floor points are in the ground's local space, so the world spawn position is brought
        // into that space before distances are compared.
        const glm::vec3 local = ground.GetTransform().InverseTransformPoint(info.SpawnPoint->GetTransform().Position());
        for (const ArenaObstacle& rock : ground.Obstacles)
            EXPECT_GT(glm::distance(local, ground.FloorPoint(rock.Bearing, rock.Distance)), rock.Radius) << i;
    }
    // Inside the wall, nearer the start gate than the middle.
    const glm::vec3 hero = Spawner().InstantiatedPlayer->GetTransform().Position();
    const glm::vec3 centre = ground.GetTransform().TransformPoint(ground.FloorPoint(0, 0));
    // The floor is a cap on a sphere, so its reach is an arc: sphere radius times the angle in
    // radians.
    const float radius = ground.SphereRadius * glm::radians(ground.AngularSize);
    EXPECT_LT(glm::distance(hero, centre), radius);
    EXPECT_LT(glm::distance(hero, arena.DungeonGateStart->GetTransform().Position()), glm::distance(hero, centre));
}

TEST_F(ArenaTestbedTest, ClearingTheArenaOpensTheEndGateAndRecordsNoProgress) {
    PlayerController& hero = *Spawner().InstantiatedPlayer;
    DungeonGate& gate = *Level().Arena->DungeonGateEnd;
    ASSERT_TRUE(gate.BoxCollider);
    // With no travel, the check for a sunken door would pass without the door moving.
    ASSERT_GT(gate.DoorTravel, 0.0f);
    // Read before the gate moves, as the height that both door checks below are measured against.
    const glm::vec3 closed = gate.BoxCollider->GetTransform().LocalPosition();
    std::vector<BaseMobController*> mobs;
    // The pointers are copied first so that the damage loop does not walk ActiveMobList while mobs
    // are dying.
    for (auto& mob : Spawner().ActiveMobList) mobs.push_back(static_cast<BaseMobController*>(mob.Get()));
    for (BaseMobController* mob : mobs) mob->PlayerProjectileDamaged(&hero, mob->PlayerInfo.MaxHealth * 10.0f);
    game.Step(0.5);
    // The dungeon counts as finished first and the gate opens later: still shut 0.5 s after the
    // kills, open by 2.5 s.
    EXPECT_TRUE(Level().Arena->IsDungeonFinished);
    EXPECT_FALSE(Level().Arena->DungeonGateEnd->GateIsOpen);
    game.Step(2.0);
    EXPECT_TRUE(gate.GateIsOpen);
    // The collider stops blocking once the gate counts as open, without waiting for the door to
    // finish sinking.
    EXPECT_FALSE(gate.BoxCollider->IsEnabled());
    game.Step(gate.DoorSeconds);
    EXPECT_NEAR(gate.BoxCollider->GetTransform().LocalPosition().y, closed.y - gate.DoorTravel, 1e-3f)
        << "the door has sunk into the ground";
    gate.CloseGate();
    // Closing starts at this moment, so a little more than DoorSeconds is stepped. The opening
    // needed no such margin, since it had begun during the 2 s step.
    game.Step(gate.DoorSeconds + 0.05);
    EXPECT_NEAR(gate.BoxCollider->GetTransform().LocalPosition().y, closed.y, 1e-3f) << "and risen again";
    EXPECT_TRUE(gate.BoxCollider->IsEnabled());
    EXPECT_NE(GameController::Instance->CurrentState(), GameState::Win) << "a test arena is never won";
    EXPECT_TRUE(game.User().GetFinishedDungeonList().empty());
    EXPECT_FALSE(game.User().IsInDungeon());
}

}  // namespace

}  // namespace tavrill

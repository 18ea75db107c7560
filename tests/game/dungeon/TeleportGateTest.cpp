/*
 * Spawns a teleport gate where the hero stands and steps time to see the hero sent into a dungeon
 * with a return point saved. The checks follow the order of events: too early, then the saved user
 * state, then the reloaded level.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/world/DungeonEpisode.h"
#include "game/world/TeleportGate.h"
#include "tests/game/characters/HeroFixture.h"

namespace tavrill {

namespace {

class TeleportGateTest : public testing::Test, public HeroFixture {};

TEST_F(TeleportGateTest, StandingInTheGateForItsWaitLoadsItsDungeonAndRemembersTheWayBack) {
    const glm::vec3 at = Hero().GetTransform().Position();
    // The rotation turns the gate's up axis to the direction from the planet's centre to the hero,
    // so it stands upright on the curved ground.
    GameObject* gate = ObjectPool::Current().Spawn(*Resources::Get().Load("prefabs/TeleportGate"), at,
                                                   Math::FromToRotation(glm::vec3(0, 1, 0), glm::normalize(at)));
    const glm::vec3 back = gate->GetComponent<TeleportGate>()->LandPosition->GetTransform().Position();
    Step(0.25);
    EXPECT_FALSE(Game().User().IsInDungeon()) << "the hero has not stood there long enough";
    // Brings the total to 0.4 s, so the gate's wait must end between 0.25 s and 0.4 s.
    Step(0.15);
    EXPECT_TRUE(Game().User().IsInDungeon());
    EXPECT_EQ(Game().User().GetDungeonEpisodeNo(), 1);
    EXPECT_EQ(Game().User().GetLastLandPosition(), back);
    Step(1.5);
    ASSERT_TRUE(GameController::Instance);
    auto* level = dynamic_cast<DungeonEpisode*>(GameController::Instance->LevelController()->CurrentEpisode.Get());
    ASSERT_NE(level, nullptr) << "the play scene reloaded into the dungeon";
    // Finding the text at position 0 is a prefix test, so the level object's name may carry a
    // suffix.
    EXPECT_EQ(level->GetGameObject()->Name().rfind("Episode1Dungeon1", 0), 0u);
}

}  // namespace

}  // namespace tavrill

/*
 * Drives the gold dungeon of a planet through its gate and checks what changes while the hero is
 * inside: land scale, sky colour, HUD panels, mob waves and the saved wave index. The fixture
 * opens the gate's land, leaves the hero's own hits harmless and records wave starts and ends in
 * two vectors that the tests compare. Going in and out is done by handing the gate a point on one
 * side of it, so nobody has to walk. Waves and pauses are reached by stepping the game's time.
 */
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/ui/GameplayUI.h"
#include "game/world/DungeonGold.h"
#include "game/world/SpawnManager.h"
#include "game/world/TeleportGateGold.h"
#include "tests/game/world/PlanetFixture.h"

namespace tavrill {

namespace {

// Planet 1 with the land of its gold gate open; the hero passes the gate by
// leaving its trigger on one side or the other.
class GoldDungeonTest : public testing::Test {
protected:
    GoldDungeonTest() {
        planet.Planet().GetLand(8)->ShowUnlockable(false);
        _subscriptions.push_back(DungeonGold::DungeonGoldWaveStart.Subscribe([this](int i) { starts.push_back(i); }));
        _subscriptions.push_back(DungeonGold::DungeonGoldWaveEnd.Subscribe([this](int i) { ends.push_back(i); }));
        Hero().PlayerInfo.HitDamage = 0.0f;  // only the test clears waves
        Hero().PlayerInfo.MaxHealth = Hero().PlayerInfo.Health = 1e9f;
    }

    TeleportGateGold& Gate() const { return *planet.Planet().GoldTeleportGates[0]; }
    DungeonGold& Gold() const { return *Gate().DungeonGold; }
    SpawnManager& Spawner() const { return *GameController::Instance->SpawnManager(); }
    PlayerController& Hero() const { return *Spawner().InstantiatedPlayer; }
    // A point d units along the gate's own Z axis: the offset is turned by the gate's rotation and
    // added to its position. Enter passes 1 and Leave passes -1, so only the sign of d separates
    // going in from coming out.
    glm::vec3 Side(float d) const {
        const Transform& t = Gate().GetTransform();
        return t.Position() + t.Rotation() * glm::vec3(0.0f, 0.0f, d);
    }
    void Enter() { Gate().HeroLeft(Side(1.0f)); }
    void Leave() { Gate().HeroLeft(Side(-1.0f)); }
    // The pointers are copied before anyone is hit because deaths change ActiveMobList, and
    // looping over it directly would break. Ten times a mob's maximum health kills it in one hit;
    // the damage is passed in, so the hero's HitDamage of 0 plays no part.
    void KillAll() {
        std::vector<BaseMobController*> mobs;
        for (auto& mob : Spawner().ActiveMobList) mobs.push_back(static_cast<BaseMobController*>(mob.Get()));
        for (BaseMobController* mob : mobs) mob->PlayerProjectileDamaged(&Hero(), mob->PlayerInfo.MaxHealth * 10.0f);
    }
    GameplayUI& Hud() const { return *GameController::Instance->GameplayUI(); }
    glm::vec4 Sky() const { return GameController::Instance->CameraController()->Camera->BackgroundColor(); }
    static bool Shown(const Component* c) { return c->GetGameObject()->ActiveSelf(); }
    float LandScale() const { return planet.Planet().GetLand(1)->GetTransform().LocalScale().x; }
    std::size_t Parked(const char* prefab) const {
        return ObjectPool::Current().ParkedCount(*Resources::Get().Load(prefab));
    }

    // Must stay above planet: members are built in order of declaration, and planet's initializer
    // uses dir.
    TempDataDir dir;
    PlanetGame planet{dir};
    std::vector<int> starts, ends;
    // Declared after starts and ends, so it is destroyed before the vectors its handlers write to.
    std::vector<Subscription> _subscriptions;
};

TEST_F(GoldDungeonTest, EnteringHidesThePlanetAndRunsSavedWavesThatLeavingStops) {
    ASSERT_TRUE(Gate().GetGameObject()->ActiveSelf()) << "the gate stands with its land";
    EXPECT_EQ(Gold().GetTransform().LocalScale().x, 0.0f) << "hidden until entered";

    Enter();
    planet.game.Step(0.5);
    EXPECT_TRUE(planet.Planet().IsInGoldDungeon());
    EXPECT_FLOAT_EQ(LandScale(), 0.0f);
    EXPECT_TRUE(Gate().GetGameObject()->ActiveInHierarchy()) << "the way out stays";
    // LossyScale includes the parents' scales, so this shows the gate does not shrink along with
    // the land that has just gone to 0.
    EXPECT_FLOAT_EQ(Gate().GetTransform().LossyScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Gold().GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(starts, std::vector<int>{0});
    EXPECT_NEAR(Gold().CurrentPower, 0.775f, 1e-5f) << "first visit on planet 1";
    EXPECT_EQ(static_cast<int>(Spawner().ActiveMobList.size()), Gold().Wave.WaveMobCount);
    // The planet's look and the HUD follow the hero inside.
    EXPECT_NEAR(glm::distance(Sky(), Gold().DungeonGoldSkyBoxColor), 0.0f, 1e-3f);
    EXPECT_FALSE(Shown(Hud().ResourcesPanel.Get()));
    EXPECT_TRUE(Shown(Hud().DungeonGoldResourcePanel.Get()));
    EXPECT_FALSE(Shown(Hud().PlayerSkillLevelButton.Get()));
    EXPECT_TRUE(Shown(Hud().DungeonWaveInfoText.Get()));
    EXPECT_EQ(Hud().DungeonWaveInfoText->Content(), "Wave 1");
    EXPECT_EQ(Hud().DungeonMobCountText->Content(), std::to_string(Gold().Wave.WaveMobCount));

    KillAll();
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(planet.game.User().GetDungeonGoldWaveIndex(1, Gold().DungeonNo), 1);
    EXPECT_EQ(Parked("prefabs/Skeleton"), 0u) << "the pools are emptied when a wave ends";
    // Just past the 2 s pause between waves, so the second wave has started but nothing later is
    // due.
    planet.game.Step(2.2);
    EXPECT_EQ(starts, (std::vector<int>{0, 1}));
    EXPECT_NEAR(Gold().CurrentPower, 1.175f, 1e-5f) << "the saved wave and the session's second wave";

    // Clearing the second wave moves the saved index on to 2. The wave then pending never starts,
    // yet the next visit begins at 2.
    KillAll();
    planet.game.Step(1.0);  // inside the 2 s pause
    Leave();
    // One second of the pause had passed, so 3 s more runs well beyond the moment the cancelled
    // wave would have come.
    planet.game.Step(3.0);
    EXPECT_EQ(starts, (std::vector<int>{0, 1})) << "leaving cancels the pending wave";
    EXPECT_TRUE(Spawner().ActiveMobList.empty());
    EXPECT_TRUE(Spawner().GoldList.empty());
    EXPECT_FALSE(planet.Planet().IsInGoldDungeon());
    EXPECT_FLOAT_EQ(LandScale(), 1.0f);
    EXPECT_FLOAT_EQ(Gold().GetTransform().LocalScale().x, 0.0f);
    EXPECT_EQ(Parked("prefabs/Wolf"), 0u);
    EXPECT_NEAR(glm::distance(Sky(), GameController::Instance->CameraController()->SkyboxDefaultColor), 0.0f, 1e-3f);
    EXPECT_TRUE(Shown(Hud().ResourcesPanel.Get()));
    EXPECT_FALSE(Shown(Hud().DungeonGoldResourcePanel.Get()));
    EXPECT_TRUE(Shown(Hud().PlayerSkillLevelButton.Get()));
    EXPECT_FALSE(Shown(Hud().DungeonWaveInfoText.Get()));

    Enter();
    planet.game.Step(0.5);
    EXPECT_EQ(starts.back(), 2) << "a later visit continues at the wave reached";
    // Saved index 2 on a visit's first wave gives the same power as saved index 1 on a visit's
    // second wave: both lie 0.4 above the 0.775 of the very first wave.
    EXPECT_NEAR(Gold().CurrentPower, 1.175f, 1e-5f);
    // Two visits leave a single entry, so progress is updated in place and not appended.
    EXPECT_EQ(planet.game.User().CurrentUser().DungeonGoldWaveList.size(), 1u);
}

// Does not use the fixture, whose constructor already opens land 8 and would hide the closed state
// checked first.
TEST(GoldGateTest, IsHiddenUntilItsLandOpens) {
    TempDataDir dir;
    PlanetGame planet{dir};
    const TeleportGateGold& gate = *planet.Planet().GoldTeleportGates[0];
    EXPECT_FALSE(gate.GetGameObject()->ActiveInHierarchy());
    planet.Planet().GetLand(8)->ShowUnlockable(false);
    EXPECT_TRUE(gate.GetGameObject()->ActiveInHierarchy());
}

TEST_F(GoldDungeonTest, LeavingTheTriggerExactlySidewaysDoesNothing) {
    const glm::vec3 sideways = Gate().GetTransform().Position();  // d = 0 exactly
    Gate().HeroLeft(sideways);
    planet.game.Step(0.5);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_FALSE(planet.Planet().IsInGoldDungeon());
}

}  // namespace

}  // namespace tavrill

/*
 * Checks the health bars and damage numbers that the world canvas shows over the hero and the
 * enemies. Damage goes in through PlayerProjectileDamaged, the fixture's Step advances the
 * simulation, and the results are read back from the canvas, the bars and the popped numbers. The
 * test class boots an enemy scene, adds a navigation patch around the hero and binds the canvas
 * and spawner that its tests share. Enemies must be in the spawner's ActiveMobList before the
 * canvas is asked for their bars, which StartFight takes care of.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/enemies/AiWolfPlayerController.h"
#include "game/flow/GameController.h"
#include "game/ui/DamageIndicatorUI.h"
#include "game/ui/HPBarComponent.h"
#include "game/ui/SceneSearch.h"
#include "game/ui/WorldCanvas.h"
#include "game/world/SpawnManager.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tavrill {
namespace {

class WorldBarsTest : public testing::Test {
protected:
    WorldBarsTest() : canvas(*WorldCanvas::Instance), spawner(*GameController::Instance->SpawnManager()) {
        fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    }

    // Enemies in the spawner's list, as a dungeon start leaves them, with their bars made.
    std::vector<AiWolfPlayerController*> StartFight(int count) {
        std::vector<AiWolfPlayerController*> mobs;
        for (int i = 0; i < count; ++i) {
            // Spaced 3 apart starting 6 from the hero, so a fight of three stands at 6, 9 and 12.
            auto& mob = fixture.Spawn<AiWolfPlayerController>("prefabs/Wolf", fixture.FromHero(6.0f + 3.0f * i));
            spawner.ActiveMobList.emplace_back(&mob);
            mobs.push_back(&mob);
        }
        canvas.CreateMobsHpBars();
        fixture.Step(0.05);
        return mobs;
    }

    // Must stay the first member: members are built in declaration order, and the two references
    // below are bound from singletons that need the booted scene.
    EnemyFixture fixture;
    WorldCanvas& canvas;
    SpawnManager& spawner;
};

TEST_F(WorldBarsTest, TheHerosBarShowsItsHealthRoundedUpAndFacesTheCamera) {
    PlayerController& hero = fixture.Hero();
    HPBarComponent* bar = canvas.FindHPBar(&hero);
    ASSERT_NE(bar, nullptr) << "made when the level was loaded";
    EXPECT_TRUE(bar->IsPlayerHPBar());
    EXPECT_TRUE(bar->IsPlaying());

    hero.PlayerInfo.MaxHealth = 200.0f;
    hero.PlayerInfo.Health = 100.0f;
    // 100 - 0.8 leaves 99.2. The text rounds that up to 100, while the fill keeps the exact share,
    // 99.2 / 200 = 0.496 of the full width.
    hero.PlayerProjectileDamaged(nullptr, 0.8f);
    fixture.Step(0.05);
    EXPECT_EQ(bar->HealthText->Content(), "100") << "99.2 reads as 100";
    EXPECT_FLOAT_EQ(bar->ToHp(), 99.2f / 200.0f);
    EXPECT_NEAR(bar->FillRectTransform->Size().x, 99.2f / 200.0f * HPBarComponent::kPlayerMaxSizeX, 1e-3f);

    const Transform& barTransform = bar->GetTransform();
    ASSERT_TRUE(hero.CanvasReferance) << "the hero's template names where its bar sits";
    const glm::vec3 anchor = hero.CanvasReferance->GetTransform().Position();
    EXPECT_LT(glm::distance(barTransform.Position(), anchor), 0.1f) << "sits on the hero's anchor";
    const glm::vec3 camera = GameController::Instance->CameraController()->GetTransform().Position();
    // The bar's forward axis points away from the camera, along the line of sight, so a dot
    // product near 1 means it is seen face on.
    const glm::vec3 fromCamera = glm::normalize(barTransform.Position() - camera);
    EXPECT_GT(glm::dot(barTransform.Forward(), fromCamera), 0.999f) << "turned to the camera";
}

TEST_F(WorldBarsTest, EnemyBarsFollowHitsAndLeaveWithTheirEnemyOrTheHerosDeath) {
    std::vector<AiWolfPlayerController*> mobs = StartFight(3);
    // Three wolves and the hero.
    ASSERT_EQ(canvas.HPBarCount(), 4u);
    HPBarComponent* first = canvas.FindHPBar(mobs[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->IsPlayerHPBar());

    // Two hits within one physics step: the fill shows the second.
    mobs[0]->PlayerProjectileDamaged(&fixture.Hero(), 10.0f);
    // 10 + 15 takes 25 of the wolf's 50, so the fill ends at one half; showing just the first hit
    // would leave it at 0.8.
    mobs[0]->PlayerProjectileDamaged(&fixture.Hero(), 15.0f);
    fixture.Step(0.05);
    EXPECT_FLOAT_EQ(first->ToHp(), 25.0f / 50.0f);
    EXPECT_NEAR(first->FillRectTransform->Size().x, 0.5f * HPBarComponent::kMobMaxSizeX, 1e-3f);

    // A wave that starts over enemies that still have bars reuses them.
    canvas.CreateMobsHpBars();
    EXPECT_EQ(canvas.HPBarCount(), 4u);
    EXPECT_EQ(canvas.FindHPBar(mobs[0]), first);

    // More than the wolf's 50 health, so it dies at once. No Step follows, which means the bar has
    // to be released within the damage call itself.
    mobs[1]->PlayerProjectileDamaged(&fixture.Hero(), 100.0f);
    EXPECT_EQ(canvas.FindHPBar(mobs[1]), nullptr) << "a dead enemy's bar goes back to the pool";
    EXPECT_EQ(canvas.HPBarCount(), 3u);

    // Calls the spawner's handler directly instead of killing the hero. The count falls from 3 to
    // 1 as the bars of the two living wolves go.
    spawner.OnPlayerDead(&fixture.Hero(), mobs[0]);
    EXPECT_EQ(canvas.HPBarCount(), 1u);
    EXPECT_NE(canvas.FindHPBar(&fixture.Hero()), nullptr) << "the hero's bar stays";
    // The pooled bar is switched off rather than destroyed, so the pointer taken at the start can
    // still be read.
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf());
}

TEST_F(WorldBarsTest, AHitPopsANumberThatRisesFadesAndReturnsToThePool) {
    struct Case {
        bool hero;
        // The expected texts show the format: 12.9 drops its fraction to give -12, and 15000 is
        // written in thousands as -15K.
        float damage;
        const char* text;
        bool red;
    };
    // The hero's case first, before an enemy is there to hit it again.
    const Case cases[] = {
        {true, 12.9f, "-12", true},
        {false, 15000.0f, "-15K", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BasePlayerController* hit = &fixture.Hero();
        if (!c.hero) {
            hit = StartFight(1)[0];
            // Enough health for the wolf to survive the 15000 hit.
            hit->PlayerInfo.MaxHealth = hit->PlayerInfo.Health = 100000.0f;
        }
        hit->PlayerProjectileDamaged(nullptr, c.damage);
        DamageIndicatorUI* popped = nullptr;
        // The call returns no handle to the number it pops, so it is found among the enabled ones
        // by its text.
        for (DamageIndicatorUI* number : EnabledInScene<DamageIndicatorUI>())
            if (number->DamageText->Content() == c.text) popped = number;
        ASSERT_NE(popped, nullptr);
        EXPECT_EQ(popped->DamageText->Color().g < 0.5f, c.red);
        // Taken before any time passes, so the rise is measured from where the number appeared.
        const float startY = popped->CanvasContent->AnchoredPosition().y;

        fixture.Step(0.3);
        EXPECT_GT(popped->CanvasContent->AnchoredPosition().y, startY + 20.0f) << "rises";
        // 0.65 s after the hit in total, by which time the number has to be switched off.
        fixture.Step(0.35);
        EXPECT_FALSE(popped->GetGameObject()->ActiveSelf()) << "back in the pool once faded";
    }
}

}  // namespace
}  // namespace tavrill

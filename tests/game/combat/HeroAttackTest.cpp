/*
 * Checks how a list of power-ups becomes arrow options, and that the hero shoots while standing
 * but not while walking. The first test calls OptionsFor on plain data with no game running. The
 * second runs the game through HeroFixture, holds and then releases the key, and compares the
 * arrows found in the scene with the damage heard on the enemy's own event.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/characters/PlayerController.h"
#include "game/characters/states/PlayerAttackState.h"
#include "game/combat/AttackDirect.h"
#include "game/flow/GameController.h"
#include "game/world/SpawnManager.h"
#include "tests/game/characters/HeroFixture.h"
#include "tests/game/combat/CombatFixture.h"

namespace tavrill {
namespace {

// Arrows are told apart by object name as well as component, so those of other shooters stay out
// of the count. IsLaunched is not asked, so an active arrow counts even before it is launched.
int ArrowsOfTheHero() {
    int n = 0;
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects())
        if (root->ActiveInHierarchy() && root->Name() == "Attack-Me" && root->GetComponent<AttackDirect>()) ++n;
    return n;
}

TEST(PlayerAttackState, EachArrowPowerUpSwitchesOnItsOptionOnce) {
    using Options = AttackHelper::AttackOptions;
    struct Case {
        PowerUpType powerup;
        // A pointer to member lets each table row name the field it expects to be switched on.
        bool Options::*option;
    };
    const Case cases[] = {
        {PowerUpType::Ricochet, &Options::IsRicochet},
        {PowerUpType::BouncingArrow, &Options::IsBouncing},
        {PowerUpType::CrossTreeArrow, &Options::IsTreeCrossArrow},
        {PowerUpType::SidesAndFrontArrow, &Options::IsSideArrow},
        {PowerUpType::TwoFrontArrow, &Options::IsTwoFrontArrow},
        {PowerUpType::TwiceFrontAttack, &Options::IsTwiceFrontAttack},
        {PowerUpType::BackArrow, &Options::IsBackArrow},
    };
    const bool Options::*all[] = {&Options::IsRicochet,        &Options::IsBouncing,  &Options::IsBackArrow,
                                  &Options::IsTreeCrossArrow,  &Options::IsSideArrow, &Options::IsTwoFrontArrow,
                                  &Options::IsTwiceFrontAttack};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.powerup));
        PlayerInfo info;
        // Ten copies must give the same options as one, since these patterns are switches and do
        // not add up.
        for (int i = 0; i < 10; ++i) info.ProjectileList.push_back(c.powerup);
        info.ProjectileList.push_back(PowerUpType::HPBoost);  // not an arrow pattern
        const Options options = PlayerAttackState::OptionsFor(info);
        // Compares field pointers, so one of the seven is expected true and the other six false.
        // For BackArrow, IsBackArrow must be set while IsRicochet and the rest stay off.
        for (const bool Options::*o : all) EXPECT_EQ(options.*o, o == c.option);
        EXPECT_FLOAT_EQ(options.AttackSpeed, 50.0f);
    }
}

// The hero standing still shoots the enemy in range at each bow release;
// walking it only marks the enemy.
TEST(PlayerAttackState, TheHeroShootsTheEnemyInRangeOnlyWhileStandingStill) {
    HeroFixture f;
    PlayerController& hero = f.Hero();
    Fighter& enemy = CombatFixture::AddFighter(CharacterType::Enemy, f.AheadOfHero(6.0f));
    // Enough health to outlast several seconds of arrows, so the target does not die midway
    // through the test.
    enemy.PlayerInfo.MaxHealth = enemy.PlayerInfo.Health = 10000.0f;
    std::vector<float> damage;
    Subscription hits = enemy.PlayerAttacked.Subscribe(
        [&](BasePlayerController*, float amount, AttackType) { damage.push_back(amount); });

    f.HoldKey(true);
    SpawnManager* spawner = GameController::Instance->SpawnManager();
    // Replaces the whole list, leaving this enemy as the one listed target.
    spawner->ActiveMobList = {ObjectRef<BasePlayerController>(&enemy)};
    f.Step(1.5);
    EXPECT_EQ(hero.CurrentStateType(), StateType::Move);
    EXPECT_EQ(ArrowsOfTheHero(), 0) << "no arrow while walking";
    EXPECT_TRUE(damage.empty());

    f.HoldKey(false);
    f.Step(3.0);
    EXPECT_EQ(hero.CurrentStateType(), StateType::Attack);
    ASSERT_FALSE(damage.empty()) << "the arrows reach the enemy";
    EXPECT_FLOAT_EQ(damage[0], hero.PlayerInfo.HitDamage);
}

}  // namespace
}  // namespace tavrill

/*
 * Plays short scenes between a hero and a skeleton, wolf or mage, and checks how the enemy waits,
 * chases, attacks, dies and comes back from the pool. A typical test lays walkable ground, spawns
 * an enemy at a distance from the hero, subscribes to events and then steps the simulation, so
 * that callbacks fill the lists the checks read. Subscribing has to come before the steps whose
 * events matter, since nothing earlier is recorded. Many step lengths are chosen around the
 * enemy's think tick of 0.4 to 0.6 s, so a change to that range can upset several tests.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/enemies/AiSkeletonMagePlayerController.h"
#include "game/enemies/AiSkeletonPlayerController.h"
#include "game/enemies/AiWolfPlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/GameResources.h"
#include "game/flow/PrefabManager.h"
#include "game/flow/Util.h"
#include "game/ui/TargetIndicator.h"
#include "game/world/SpawnManager.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tavrill {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// gtest builds a new object for each test, so both lists start empty. The helpers' callbacks write
// into them through this, which is why the tests hold the returned subscriptions as locals that
// end before the object does.
class EnemyTest : public testing::Test {
protected:
    // Every state the enemy enters, in order.
    template <class T>
    Subscription RecordStates(T& mob) {
        // Tests call this after Spawn, so the starting idle state is not in the list; the first
        // entry is the first change.
        return mob.Machine().StateChanged.Subscribe([this](const std::string& name) { states.push_back(name); });
    }
    // Only the enemy's strikes hurt the hero: its contact collider is switched off.
    void IgnoreContact() {
        Transform* contact = fixture.Hero().GetTransform().Find("Contact");
        // A failed ASSERT leaves only this helper, not the calling test, which would then run on
        // with contact still switched on.
        ASSERT_NE(contact, nullptr);
        contact->GetGameObject()->SetActive(false);
    }
    Subscription CountHeroHits() {
        // Keeps the damage alone, in order of arrival; who struck and with which attack type is
        // dropped, so a test that counts blows has to rule out other sources itself.
        return fixture.Hero().PlayerAttacked.Subscribe(
            [this](BasePlayerController*, float damage, AttackType) { heroHits.push_back(damage); });
    }

    EnemyFixture fixture;
    std::vector<std::string> states;
    std::vector<float> heroHits;
};

TEST_F(EnemyTest, TheTemplateTableHoldsEachKindUnderItsName) {
    PrefabManager* table = PrefabManager::Instance.Get();
    ASSERT_NE(table, nullptr);
    GameObject* skeleton = table->GetMobPrefab(MobName::Skeleton);
    GameObject* wolf = table->GetMobPrefab(MobName::Wolf);
    GameObject* mage = table->GetMobPrefab(MobName::SkeletonMage);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(wolf, nullptr);
    ASSERT_NE(mage, nullptr);
    EXPECT_NE(skeleton->GetComponent<AiSkeletonPlayerController>(), nullptr);
    EXPECT_NE(wolf->GetComponent<AiWolfPlayerController>(), nullptr);
    EXPECT_NE(mage->GetComponent<AiSkeletonMagePlayerController>(), nullptr);
    // Every state the kinds play is in their clip tables.
    for (GameObject* kind : {skeleton, wolf, mage}) {
        // Looks at the templates themselves; nothing is spawned or stepped in this test.
        Animator* animator = kind->GetComponent<BaseMobController>()->Animator.Get();
        ASSERT_NE(animator, nullptr);
        for (const char* state : {"IdleState", "MoveState", "DeadState"})
            EXPECT_TRUE(animator->HasState(state)) << state;
    }
    auto* skeletonAnimator = skeleton->GetComponent<BaseMobController>()->Animator.Get();
    for (const char* state : {"AttackLeftState", "AttackRightState"}) EXPECT_TRUE(skeletonAnimator->HasState(state));
    auto* wolfAnimator = wolf->GetComponent<BaseMobController>()->Animator.Get();
    for (const char* state : {"DashAttack", "BiteAttack"}) EXPECT_TRUE(wolfAnimator->HasState(state));
    auto* mageAnimator = mage->GetComponent<BaseMobController>()->Animator.Get();
    for (const char* state : {"Attack1State", "Attack2State"}) EXPECT_TRUE(mageAnimator->HasState(state));
}

TEST_F(EnemyTest, SkeletonWaitsThenWalksOverTheMeshToTheHeroAndSlashes) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    auto& skeleton = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(9.0f));
    Subscription recorded = RecordStates(skeleton);
    EXPECT_EQ(skeleton.StateName, "SkeletonIdleState");
    EXPECT_EQ(skeleton.GetGameObject()->Layer(), Layers::Enemy);

    fixture.Step(1.0);  // two or three think ticks: still waiting
    EXPECT_NEAR(fixture.DistanceToHero(skeleton), 9.0f, 0.1f);
    // At 1.8 s in all the wait must be over, though at 1.0 s the skeleton still stood at its 9 m.
    fixture.Step(0.8);
    ASSERT_EQ(skeleton.StateName, "SkeletonMoveState");
    EXPECT_TRUE(skeleton.Agent()->HasPath());

    float closest = std::numeric_limits<float>::infinity();
    // Ends at the attack or after 8 s, whichever comes first; the state check after the loop tells
    // the two apart.
    for (int frame = 0; frame < 8 * 60 && skeleton.StateName != "SkeletonAttackState"; ++frame) {
        fixture.Step(kFrame);
        closest = std::min(closest, fixture.DistanceToHero(skeleton));
        // It walks on the ground, not through it or off into the air.
        ASSERT_NEAR(glm::length(skeleton.GetTransform().Position()), HeroFixture::kGroundRadius, 0.2f);
    }
    EXPECT_EQ(skeleton.StateName, "SkeletonAttackState");
    // The constant is a squared distance, hence the root; half a metre of slack allows for where
    // the walk stops.
    EXPECT_LT(closest, std::sqrt(BaseMobController::kNearSqrDistance) + 0.5f);
    // Exactly two entries: the skeleton did not fall back to idle or restart its chase on the way.
    EXPECT_EQ(states, (std::vector<std::string>{"SkeletonMoveState", "SkeletonAttackState"}));
    // The chase left its speed at rest for the attack.
    EXPECT_EQ(skeleton.Agent()->MaxSpeed, 0.0f);
    EXPECT_TRUE(skeleton.Animator->GetCurrentState().IsName("AttackLeftState") ||
                skeleton.Animator->GetCurrentState().IsName("AttackRightState"));
}

TEST_F(EnemyTest, ThinksAtOnceAfterSpawningThenEveryTickTime) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    std::vector<float> tickTimes;
    for (float metres : {10.0f, 12.0f, 14.0f, 16.0f}) {
        auto& mob = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(metres));
        EXPECT_GE(mob.TickTime, 0.4f);
        EXPECT_LE(mob.TickTime, 0.6f);
        tickTimes.push_back(mob.TickTime);
    }
    EXPECT_NE(tickTimes.front(), tickTimes.back()) << "enemies do not all think in the same frame";

    auto& mob = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(20.0f));
    // An infinite tick time marks an enemy that has not thought yet.
    EXPECT_TRUE(std::isinf(mob.LastTickTime()));
    const double spawned = fixture.Game().engine.Now();
    std::vector<double> ticks;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        fixture.Step(kFrame);
        // Stores a tick time only when it differs from the last one stored, so frames without a
        // think add nothing. The first entry is read after the first frame, which lets the check
        // below demand a think within one frame of spawning.
        if (ticks.empty() || ticks.back() != mob.LastTickTime()) ticks.push_back(mob.LastTickTime());
    }
    // Five is what the slowest enemy still manages: 0.6 s plus up to one frame is about 0.617 s a
    // tick, so four gaps take 2.47 s of the 3 s, and the first think makes five.
    ASSERT_GE(ticks.size(), 5u);
    EXPECT_LE(ticks.front() - spawned, kFrame + 1e-6);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        // Thinks fall on frame boundaries, so a gap may run over TickTime by less than a frame but
        // never under it. A TickTime of 0.41 s, for example, is 24.6 frames and gives a gap of 25
        // frames, or 0.417 s. The 1e-6 absorbs rounding.
        EXPECT_GE(ticks[i] - ticks[i - 1], mob.TickTime - 1e-6);
        EXPECT_LT(ticks[i] - ticks[i - 1], mob.TickTime + kFrame + 1e-6);
    }
}

TEST_F(EnemyTest, ContactHurtsTheToucherUnlessTheEnemyIsDead) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    // The hero's template brings its contact collider.
    Transform* contact = fixture.Hero().GetTransform().Find("Contact");
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->GetGameObject()->Layer(), Layers::Contact);
    EXPECT_NE(contact->GetGameObject()->GetComponent<Collider>(), nullptr);
    Subscription hits = CountHeroHits();

    struct Case {
        bool dead;
        std::size_t hits;
    };
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.dead ? "dead" : "alive");
        heroHits.clear();
        // Spawned out of reach and moved in afterwards, so the touch happens at a known moment
        // and, in the dead case, only after the killing blow.
        auto& mob = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(6.0f));
        fixture.Step(0.1);
        if (c.dead) mob.PlayerProjectileDamaged(&fixture.Hero(), 1000.0f);
        mob.GetTransform().SetPosition(fixture.FromHero(1.2f));  // the trigger volume now reaches the hero
        fixture.Step(3 * kFrame);
        // Exactly one hit within three frames of overlap also shows that lasting contact does not
        // hurt anew in each frame.
        ASSERT_EQ(heroHits.size(), c.hits);
        if (c.hits > 0) {
            // A touch costs 30 % of the enemy's hit damage.
            EXPECT_FLOAT_EQ(heroHits[0], 0.3f * mob.PlayerInfo.HitDamage);
        }
        // The living skeleton is only moved away, not killed, so the distance is what keeps its
        // trigger volume off the hero when the dead case begins.
        mob.GetTransform().SetPosition(fixture.FromHero(10.0f));
        fixture.Step(1.5);  // the dead one goes back to the pool
    }
}

TEST_F(EnemyTest, SlashHitsWhenNearAndTheSwingsEndHitsOnlyWithinOneMetre) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    // Without this, touching at these short distances would add contact hits to the count of
    // slashes.
    IgnoreContact();
    Subscription hits = CountHeroHits();
    struct Case {
        float metres;
        std::size_t hits;  // over the first swing
    };
    // At 0.8 m both the slash and the end of the swing land, giving two hits; at 1.6 m the end of
    // the swing is out of its one metre and only the slash counts.
    for (const Case& c : {Case{0.8f, 2}, Case{1.6f, 1}}) {
        SCOPED_TRACE(c.metres);
        heroHits.clear();
        auto& mob = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(c.metres));
        // One frame is enough to reach the attack, because an enemy thinks at once after spawning
        // and the hero is already near.
        fixture.Step(kFrame);
        ASSERT_EQ(mob.StateName, "SkeletonAttackState");
        // Stops after the first swing; a longer step could let hits of the next one into the
        // count.
        fixture.Step(0.92);
        EXPECT_EQ(heroHits.size(), c.hits);
        for (float damage : heroHits) EXPECT_FLOAT_EQ(damage, 3.0f);
        // Killed and given time to leave, so that the next case's hits come from its own skeleton
        // alone.
        mob.PlayerProjectileDamaged(&fixture.Hero(), 1000.0f);
        fixture.Step(1.5);
    }
}

TEST_F(EnemyTest, TheHeroLeavingTheTriggerVolumeEndsTheAttackAtOnce) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    // Inside its trigger volume.
    auto& mob = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(1.0f));
    fixture.Step(0.3);
    ASSERT_EQ(mob.StateName, "SkeletonAttackState");
    // With the 0.3 s already run this makes TickTime plus two frames since the spawn, just after
    // the second think. For a TickTime of 0.5 s that is 0.533 s, with the third think due near 1.0
    // s.
    fixture.Step(mob.TickTime - 0.3 + 2 * kFrame);  // just past a think tick: the next is far off
    fixture.Hero().GetTransform().SetPosition(fixture.FromHero(-6.0f));
    // Three frames are 0.05 s, well short of the shortest tick of 0.4 s, so the change to idle
    // cannot come from a think and must come from the hero leaving the volume.
    fixture.Step(3 * kFrame);
    EXPECT_EQ(mob.StateName, "SkeletonIdleState");
}

TEST_F(EnemyTest, DeathDropsGoldOnceByRankAndTheBodyGoesBackToThePool) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    struct Case {
        const char* name;
        MobType rank;
        int goldCount, goldAmount, creativeMultiplier;
        int pieces, amount;
    };
    // With count and amount both 1, a normal mob drops 1 piece of 4 and a boss 8 pieces of 16.
    // Custom gold multiplies the count instead, 2 * 3 = 6 pieces, and leaves the amount at 5; the
    // boss rank then changes nothing.
    const Case cases[] = {
        {"normal", MobType::Normal, 1, 1, 0, 1, 4},
        {"boss", MobType::Boss, 1, 1, 0, 8, 16},
        {"creative gold x3", MobType::Boss, 2, 5, 3, 6, 5},
    };
    CreativeController* creative = fixture.Game().Registry().CreativeController.Get();
    ASSERT_NE(creative, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A multiplier of 0 stands for custom gold switched off, so both flags follow from it.
        creative->IsActive = creative->EnableCustomGoldDrop = c.creativeMultiplier > 0;
        creative->GoldMultiplyer = c.creativeMultiplier;
        auto& mob = fixture.Spawn<AiWolfPlayerController>("prefabs/Wolf", fixture.FromHero(8.0f));
        mob.PlayerInfo.MobType = c.rank;
        mob.GoldCount = c.goldCount;
        mob.GoldAmount = c.goldAmount;
        mob.Experience = 10;
        std::vector<MobGoldDrop> drops;
        std::vector<int> died;
        // GoldDropped and MobDied belong to the class, not to one mob. Both subscriptions are
        // declared after the vectors they write to, so they are destroyed first at the end of each
        // case.
        Subscription dropped =
            BaseMobController::GoldDropped.Subscribe([&](const MobGoldDrop& d) { drops.push_back(d); });
        Subscription dead = BaseMobController::MobDied.Subscribe([&](int dungeon) { died.push_back(dungeon); });
        fixture.Step(0.1);

        // For the second blow to kill, the wolf's health must be above 30 and at most 60; changing
        // its template health outside that range breaks the checks below.
        mob.PlayerProjectileDamaged(&fixture.Hero(), 30.0f);
        mob.PlayerProjectileDamaged(&fixture.Hero(), 30.0f);  // the killing hit
        mob.PlayerProjectileDamaged(&fixture.Hero(), 30.0f);  // on a body
        // One drop after three blows: the hit on the body pays nothing more.
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].SpawnCount, c.pieces);
        EXPECT_EQ(drops[0].Amount, c.amount);
        EXPECT_EQ(drops[0].TotalExperience, 10);
        EXPECT_EQ(drops[0].Position, mob.GetTransform().Position());
        EXPECT_EQ(died, std::vector<int>{EnemyFixture::kDungeonNo});
        EXPECT_EQ(mob.StateName, "WolfDeadState");
        EXPECT_TRUE(mob.DisableTargetIndicator);
        EXPECT_EQ(mob.GetGameObject()->Layer(), Layers::DeadCharacter);

        // Checks 0.1 s before the despawn time and, after the next step, 0.1 s past it, which pins
        // the delay from both sides.
        fixture.Step(GameResources::DespawnTime - 0.1);
        EXPECT_TRUE(mob.GetGameObject()->ActiveSelf()) << "lies on the ground for the despawn delay";
        fixture.Step(0.2);
        EXPECT_FALSE(mob.GetGameObject()->ActiveSelf());
        EXPECT_EQ(drops.size(), 1u);
    }
    creative->IsActive = creative->EnableCustomGoldDrop = false;
}

TEST_F(EnemyTest, ARespawnFromThePoolStartsIdleAtItsNewSpawnPoint) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    // Starts close enough to attack, so the skeleton is parked after leaving its idle state and
    // dying, and the respawn has something to reset.
    auto& first = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(1.5f));
    fixture.Step(0.1);
    ASSERT_EQ(first.StateName, "SkeletonAttackState");
    first.PlayerProjectileDamaged(&fixture.Hero(), 1000.0f);
    fixture.Step(GameResources::DespawnTime + 0.1);
    ASSERT_FALSE(first.GetGameObject()->ActiveSelf());

    auto& again = fixture.Spawn<AiSkeletonPlayerController>("prefabs/Skeleton", fixture.FromHero(7.0f));
    // Both references name the same object from here on. This holds because the dead skeleton was
    // parked before the second spawn.
    EXPECT_EQ(&again, &first) << "the pool hands back the parked skeleton";
    // Read before any step, so the reset has to be done by the spawn itself and not by a later
    // frame.
    EXPECT_EQ(again.StateName, "SkeletonIdleState");
    EXPECT_EQ(again.CurrentStateType(), StateType::Idle);
    EXPECT_FALSE(again.IsDead);
    EXPECT_FALSE(again.DisableTargetIndicator);
    EXPECT_EQ(again.PlayerInfo.Health, again.PlayerInfo.MaxHealth);
    EXPECT_EQ(again.GetGameObject()->Layer(), Layers::Enemy);
    EXPECT_LT(glm::distance(again.GetTransform().Position(), fixture.FromHero(7.0f)), 1e-3f);
    EXPECT_TRUE(again.Animator->GetCurrentState().IsName("IdleState"));
    fixture.Step(0.1);
    EXPECT_TRUE(again.IsPlaying());
}

TEST_F(EnemyTest, AnEnemySpawnedWhilePausedStaysStillUntilPlayResumes) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    GameController& game = *GameController::Instance.Get();
    game.ChangeState(GameState::Paused, game.Level);
    auto& wolf = fixture.Spawn<AiWolfPlayerController>("prefabs/Wolf", fixture.FromHero(6.0f));
    const glm::vec3 spawnedAt = wolf.GetTransform().Position();
    // Many times the longest tick of 0.6 s, so an enemy that ignored the pause would have thought
    // by now.
    fixture.Step(4.0);
    EXPECT_FALSE(wolf.IsPlaying());
    EXPECT_TRUE(std::isinf(wolf.LastTickTime())) << "it has not thought";
    EXPECT_EQ(wolf.StateName, "WolfIdleState");
    EXPECT_LT(glm::distance(wolf.GetTransform().Position(), spawnedAt), 0.05f);

    game.ChangeState(GameState::Playing, game.Level);
    fixture.Step(kFrame);
    EXPECT_FALSE(std::isinf(wolf.LastTickTime())) << "thinks at once on resuming";
    fixture.Step(3.0);
    // Starting 6 m away, it must have closed at least a metre since play resumed.
    EXPECT_LT(fixture.DistanceToHero(wolf), 5.0f);
}

TEST_F(EnemyTest, AWolfThatCannotReachTheHeroDashesThreeTimesThenWaits) {
    // The wolf's ground ends 15 m short of the hero: every dash ends far away.
    fixture.AddNavPatch(fixture.FromHero(25.0f), 16.0f);
    auto& wolf = fixture.Spawn<AiWolfPlayerController>("prefabs/Wolf", fixture.FromHero(25.0f));
    Subscription recorded = RecordStates(wolf);
    int dashEnds = 0;
    // The comparison adds 1 for a DashEnd and 0 for other events.
    Subscription events =
        wolf.AnimationEvent.Subscribe([&](const std::string& name) { dashEnds += name == "DashEnd"; });
    // A negative time means not seen yet. The loop fills in the start on the first frame seen in
    // the attack and the end on the first frame after it, then stops; 12 s is the limit if that
    // never happens.
    double attackStarted = -1.0, attackEnded = -1.0;
    bool dashingInAttack = false;
    for (int frame = 0; frame < 12 * 60 && attackEnded < 0.0; ++frame) {
        fixture.Step(kFrame);
        const bool attacking = wolf.StateName == "WolfAttackState";
        if (attacking && attackStarted < 0.0) attackStarted = fixture.Game().engine.Now();
        if (attacking) dashingInAttack = dashingInAttack || wolf.DashAttack;
        if (!attacking && attackStarted >= 0.0) attackEnded = fixture.Game().engine.Now();
    }
    EXPECT_EQ(states, (std::vector<std::string>{"WolfMoveState", "WolfAttackState", "WolfIdleState"}));
    EXPECT_TRUE(dashingInAttack);
    EXPECT_FALSE(wolf.DashAttack) << "leaving the attack ends the dash";
    EXPECT_EQ(dashEnds, 3);
    // Three dashes of 0.45 s make 1.35 s; the slack covers the frame rounding of both times.
    EXPECT_NEAR(attackEnded - attackStarted, 3 * 0.45, 0.1);
    EXPECT_GT(fixture.DistanceToHero(wolf), 10.0f);
}

TEST_F(EnemyTest, AWolfThatReachesTheHeroBitesIt) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 40.0f);
    // A bite costs 0.3 of the hit damage, the same share as a touch, so with contact left on the
    // damage check below could not tell them apart.
    IgnoreContact();
    auto& wolf = fixture.Spawn<AiWolfPlayerController>("prefabs/Wolf", fixture.FromHero(14.0f));
    Subscription hits = CountHeroHits();
    bool bit = false;
    for (int frame = 0; frame < 10 * 60 && heroHits.empty(); ++frame) {
        fixture.Step(kFrame);
        // Sampled before the loop condition looks at the hits, so the frame in which the bite
        // lands is included.
        bit = bit || wolf.Animator->GetCurrentState().IsName("BiteAttack");
    }
    EXPECT_TRUE(bit);
    ASSERT_FALSE(heroHits.empty());
    EXPECT_FLOAT_EQ(heroHits[0], 0.3f * wolf.PlayerInfo.HitDamage);
    EXPECT_EQ(wolf.StateName, "WolfAttackState");
    EXPECT_FALSE(wolf.DashAttack);
}

TEST_F(EnemyTest, AMageWaitsHurriesAStretchThenStandsAndItsBoltHitsTheHero) {
    // The mage's ground ends 6 m short of the hero: it stops there and shoots.
    fixture.AddNavPatch(fixture.FromHero(14.0f), 16.0f);
    auto& mage = fixture.Spawn<AiSkeletonMagePlayerController>("prefabs/SkeletonMage", fixture.FromHero(14.0f));
    Subscription recorded = RecordStates(mage);
    Subscription hits = CountHeroHits();
    std::vector<std::string> shots;
    Subscription events = mage.AnimationEvent.Subscribe([&](const std::string& name) {
        // A search that may match only at position 0 is a prefix test, so the end event of a
        // volley is taken as well as the launches.
        if (name.rfind("Projectile", 0) == 0) shots.push_back(name);
    });
    fixture.Step(1.0);  // two or three think ticks: still waiting
    EXPECT_EQ(mage.StateName, "SkeletonMageIdleState");
    EXPECT_NEAR(fixture.DistanceToHero(mage), 14.0f, 0.1f);
    for (int frame = 0; frame < 12 * 60 && heroHits.empty(); ++frame) {
        fixture.Step(kFrame);
        if (mage.StateName == "SkeletonMageAttackState") {
            EXPECT_EQ(mage.Agent()->MaxSpeed, 0.0f) << "it stands to shoot";
        }
    }
    // Only the first two changes are fixed; the mage may already have gone on to another state
    // before the bolt lands.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0], "SkeletonMageMoveState");
    EXPECT_EQ(states[1], "SkeletonMageAttackState");
    ASSERT_FALSE(heroHits.empty());
    EXPECT_GT(fixture.DistanceToHero(mage), 3.0f) << "the bolt hit from afar";
    // A bolt deals the full hit damage, unlike a touch or a wolf's bite, which deal 0.3 of it.
    EXPECT_FLOAT_EQ(heroHits[0], mage.PlayerInfo.HitDamage);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0], "ProjectileStart");
}

TEST_F(EnemyTest, AMageGoesBackToWaitingAfterEachVolleyAndFiresOneBoltOrFour) {
    fixture.AddNavPatch(fixture.FromHero(12.0f), 10.0f);
    auto& mage = fixture.Spawn<AiSkeletonMagePlayerController>("prefabs/SkeletonMage", fixture.FromHero(12.0f));
    Subscription recorded = RecordStates(mage);
    std::vector<std::size_t> volleys;
    std::size_t launched = 0;
    Subscription events = mage.AnimationEvent.Subscribe([&](const std::string& name) {
        // The comma keeps both actions under the if: a volley's end stores its launch count and
        // starts the next from zero. One launch event before the end gives 1; start, left, back
        // and right give 4.
        if (name == "ProjectileEnd") volleys.push_back(launched), launched = 0;
        if (name == "ProjectileStart" || name == "ProjectileLeft" || name == "ProjectileBack" ||
            name == "ProjectileRight")
            ++launched;
    });
    // Tries for six volleys within 40 s, but three are enough for the checks to count.
    for (int frame = 0; frame < 40 * 60 && volleys.size() < 6; ++frame) fixture.Step(kFrame);
    ASSERT_GE(volleys.size(), 3u);
    for (std::size_t shots : volleys) EXPECT_TRUE(shots == 1 || shots == 4) << shots;
    // Every attack ends in a wait.
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        // The loop stops one short of the last entry, because an attack still running at the end
        // has no state after it yet.
        if (states[i] == "SkeletonMageAttackState") {
            EXPECT_EQ(states[i + 1], "SkeletonMageIdleState");
        }
    }
}

// The hero marks the enemy at its own think tick; the marker must not wait
// for the next one to drop an enemy that died or hides it.
TEST_F(EnemyTest, TheTargetMarkerHidesWhenItsEnemyDiesOrHidesIt) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    SpawnManager* spawner = GameController::Instance->SpawnManager();
    ASSERT_NE(spawner, nullptr);
    TargetIndicator* marker = spawner->TargetIndicator.Get();
    ASSERT_NE(marker, nullptr) << "the play scene gives the spawner its marker";
    GameObject* ring = marker->RendererObject.Get();
    ASSERT_NE(ring, nullptr);

    struct Case {
        const char* name;
        bool kill;  // else the enemy only asks for no marker
    };
    for (const Case& c : {Case{"dies", true}, Case{"hides it", false}}) {
        SCOPED_TRACE(c.name);
        auto& mob = fixture.Spawn<AiSkeletonMagePlayerController>("prefabs/SkeletonMage", fixture.FromHero(6.0f));
        // High enough to outlast arrows, yet below the 1e6 blow that is to kill it later.
        mob.PlayerInfo.MaxHealth = mob.PlayerInfo.Health = 1e5f;  // the hero's arrows do not end it
        // Replaces the whole list, leaving the hero this one mob to mark.
        spawner->ActiveMobList = {ObjectRef<BasePlayerController>(&mob)};
        // Steps frame by frame to stop right after the hero's think marks the mob; that leaves
        // most of a tick before the next one, which the checks below depend on.
        for (int frame = 0; frame < 60 && marker->MarkedMob() != mob.GetGameObject(); ++frame) fixture.Step(kFrame);
        ASSERT_EQ(marker->MarkedMob(), mob.GetGameObject()) << "the hero has just marked it";
        fixture.Step(kFrame);
        ASSERT_TRUE(ring->ActiveSelf());

        if (c.kill)
            mob.PlayerProjectileDamaged(&fixture.Hero(), 1e6f);
        else
            mob.DisableTargetIndicator = true;
        fixture.Step(kFrame);
        // The mark is still there while the ring is already hidden, so the marker reacted by
        // itself rather than through a new think of the hero.
        EXPECT_EQ(marker->MarkedMob(), mob.GetGameObject()) << "the hero's next tick is still to come";
        EXPECT_FALSE(ring->ActiveSelf()) << "hidden in the same frame";
        // A full second lets the hero think again, and the ring must stay hidden through that too.
        fixture.Step(1.0);
        EXPECT_FALSE(ring->ActiveSelf());

        spawner->ActiveMobList.clear();
        // In the second case the mob is still alive and has to be killed here to return to the
        // pool; in the first this merely hits a body.
        mob.PlayerProjectileDamaged(&fixture.Hero(), 1e6f);
        fixture.Step(GameResources::DespawnTime + 0.1);
    }
}

}  // namespace
}  // namespace tavrill

/*
 * Runs the enemy kinds through tables of expected behaviour: when they attack, where their shots
 * go, what a strike costs the hero, how long a body lies and how a series of attacks ends. Tests
 * that involve walking lay a navigation patch first, because its place decides whether an enemy
 * can reach the hero. An enemy is then spawned, often made too tough to die by accident, and
 * either left to its own thinking or forced into its attack. State names and clip events are
 * recorded on the way. Between kinds the enemy is killed and the clock stepped until its body has
 * left the scene, so that cases do not mix.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AttackDirect.h"
#include "game/enemies/AiCactusBossPlayerController.h"
#include "game/enemies/AiDogWowwowPlayerController.h"
#include "game/enemies/AiDragonInfernoPlayerController.h"
#include "game/enemies/AiHermitKingPlayerController.h"
#include "game/enemies/AiShellPlayerController.h"
#include "game/enemies/AiSnakeNagaPlayerController.h"
#include "game/enemies/AiSnakePlayerController.h"
#include "game/enemies/AiStickmanPlayerController.h"
#include "game/enemies/AiTrainingDummyPlayerController.h"
#include "game/enemies/AiWarewolfPlayerController.h"
#include "game/flow/GameResources.h"
#include "tests/game/enemies/EnemyFixture.h"
#include "tests/support/LogCapture.h"

namespace tavrill {
namespace {

constexpr double kFrame = 1.0 / 60.0;
// The sine and cosine of 45 degrees, which makes the diagonal directions unit length.
constexpr float kDiagonal = 0.70710678f;

// The kinds by template; `StateName` carries the kind's own state names.
struct Kind {
    const char* prefab;
    const char* states;  // prefix of its state classes
};
const Kind kCactusBoss{"prefabs/CactusBoss", "CactusBoss"};
const Kind kDragonInferno{"prefabs/DragonInferno", "DragonInferno"};
const Kind kSnakeNaga{"prefabs/SnakeNaga", "SnakeNaga"};
const Kind kTrainingDummy{"prefabs/TrainingDummy", "TrainingDummy"};
// The state prefix is spelt differently from the template path. Each has to match its own side,
// the state names and the prefab.
const Kind kWerewolf{"prefabs/Werewolf", "Warewolf"};
// Both stickman templates run the same controller class and so share their state names.
const Kind kStickmanOne{"prefabs/StickmanOne", "Stickman"};
const Kind kStickmanTwo{"prefabs/StickmanTwo", "Stickman"};
const Kind kDogWowwow{"prefabs/DogWowwow", "DogWowwow"};
const Kind kShell{"prefabs/Shell", "Shell"};
const Kind kSnake{"prefabs/Snake", "Snake"};
const Kind kHermitKing{"prefabs/HermitKing", "HermitKing"};

// Joins prefix, role and suffix: the snake with "Attack" gives "SnakeAttackState".
std::string StateOf(const Kind& kind, const char* role) { return std::string(kind.states) + role + "State"; }

// Collects the enemy shots now in flight. Inactive objects are skipped, so a spent shot resting in
// the pool is not counted.
std::vector<AttackDirect*> EnemyShots() {
    std::vector<AttackDirect*> shots;
    for (GameObject* root : SceneManager::GetActiveScene()->RootObjects())
        if (root->ActiveInHierarchy() && root->Name() == "Attack-Enemy")
            if (AttackDirect* shot = root->GetComponent<AttackDirect>()) shots.push_back(shot);
    return shots;
}

class EnemyKindsTest : public testing::Test {
protected:
    // An enemy of the kind, chasing the hero from `metres` away; its clips' events are noted.
    BaseMobController& Spawn(const Kind& kind, float metres) {
        BaseMobController& mob = fixture.SpawnMob(kind.prefab, fixture.FromHero(metres));
        states.clear();
        // The subscription is kept for the whole test, and `events` is not emptied here as
        // `states` is. Tests that count events clear the list themselves at the moment they start
        // counting.
        _recorded.push_back(mob.AnimationEvent.Subscribe([this](const std::string& name) { events.push_back(name); }));
        return mob;
    }
    // Straight into its attack, wherever its thinking had got to.
    static void ToAttack(BaseMobController& mob) {
        // The base class offers the tests no common way in, so the list names the controller
        // classes one by one. A new kind has to be added here, or the assertion below fails for
        // it.
        const bool entered =
            EnterAttack<AiCactusBossPlayerController, AiDragonInfernoPlayerController, AiSnakeNagaPlayerController,
                        AiTrainingDummyPlayerController, AiWarewolfPlayerController, AiStickmanPlayerController,
                        AiDogWowwowPlayerController, AiShellPlayerController, AiSnakePlayerController,
                        AiHermitKingPlayerController>(mob);
        ASSERT_TRUE(entered);
    }
    template <class... Kinds>
    static bool EnterAttack(BaseMobController& mob) {
        // Enters the attack if the cast succeeded, and reports whether it did.
        auto enter = [&]<class K>(K* kind) {
            if (kind) kind->ToAttack();
            return kind != nullptr;
        };
        // The fold stops at the first class that matches, so one controller is entered at most. It
        // yields false when none of them fits.
        return (enter(dynamic_cast<Kinds*>(&mob)) || ...);
    }
    // Switches off the hero's contact object, so that touching an enemy's body does not add to the
    // damage a test measures.
    void IgnoreContact() {
        Transform* contact = fixture.Hero().GetTransform().Find("Contact");
        ASSERT_NE(contact, nullptr);
        contact->GetGameObject()->SetActive(false);
    }
    // Has to stay well below the damage dealt by Kill: 1e9 still ends an enemy with 1e7 health.
    void Unkillable(BaseMobController& mob) { mob.PlayerInfo.MaxHealth = mob.PlayerInfo.Health = 1e7f; }
    void Kill(BaseMobController& mob) { mob.PlayerProjectileDamaged(&fixture.Hero(), 1e9f); }
    // Steps frame by frame, noting each new state name, until `done` or the time is up.
    template <class Done>
    void Run(BaseMobController& mob, double seconds, Done done) {
        // The condition is checked before each step, so one that already holds costs no time. A
        // state is noted when it differs from the last one noted, which means a state that is left
        // and entered again appears twice.
        for (int frame = 0; frame < seconds * 60 && !done(); ++frame) {
            fixture.Step(kFrame);
            if (states.empty() || states.back() != mob.StateName) states.push_back(mob.StateName);
        }
    }

    EnemyFixture fixture;
    std::vector<std::string> states;
    std::vector<std::string> events;

private:
    std::vector<Subscription> _recorded;
};

// The enemies stand 1.5 metres away and get three frames. Those that watch for the hero are
// attacking by then, while the other three kinds are still in their idle state.
TEST_F(EnemyKindsTest, TheKindsThatWatchForTheHeroAttackItAtOnceWhenItIsNear) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    struct Case {
        Kind kind;
        const char* role;  // of the state it is in a moment later
    };
    const Case cases[] = {
        {kWerewolf, "Attack"},  {kSnakeNaga, "Attack"}, {kTrainingDummy, "Attack"}, {kDragonInferno, "Attack"},
        {kDogWowwow, "Attack"}, {kShell, "Attack"},     {kSnake, "Attack"},         {kStickmanTwo, "Attack"},
        {kCactusBoss, "Idle"},  {kHermitKing, "Idle"},  {kStickmanOne, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.prefab);
        BaseMobController& mob = Spawn(c.kind, 1.5f);
        // Keeps the enemy alive however the fight goes, until the test kills it on purpose.
        Unkillable(mob);
        fixture.Step(3 * kFrame);
        EXPECT_EQ(mob.StateName, StateOf(c.kind, c.role));
        Kill(mob);
        // The longest a body lies is three times the despawn time, so this wait covers all the
        // kinds before the next one is spawned.
        fixture.Step(GameResources::DespawnTime * 3 + 0.1);
    }
}

// Far from a hero they cannot reach, the kinds wait three think ticks, chase,
// and give up chasing for an attack on their row's tick.
TEST_F(EnemyKindsTest, TheChaseTurnsIntoAnAttackOnTheRowsThinkTick) {
    // The patch covers roughly 17 to 33 metres from the hero, so an enemy can walk on it but finds
    // no way to the hero.
    fixture.AddNavPatch(fixture.FromHero(25.0f), 16.0f);
    struct Case {
        Kind kind;
        int attackOnTick;  // 0: chases for as long as it takes
    };
    const Case cases[] = {
        {kCactusBoss, 6}, {kDragonInferno, 6}, {kSnakeNaga, 6}, {kDogWowwow, 6},  {kShell, 6},
        {kSnake, 6},      {kTrainingDummy, 3}, {kWerewolf, 3},  {kHermitKing, 3}, {kStickmanOne, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.prefab);
        BaseMobController& mob = Spawn(c.kind, 25.0f);
        Unkillable(mob);
        int ticks = 0, idleTicks = 0, moveTicks = 0;
        double lastTick = mob.LastTickTime();
        bool attacked = false;
        for (int frame = 0; frame < 8 * 60 && !attacked; ++frame) {
            // Read before the step, so a tick counts for the state that did the thinking, even
            // when that same tick changes the state. The tick that turns the chase into an attack
            // is thus still a move tick.
            const std::string before = mob.StateName;
            fixture.Step(kFrame);
            // Several frames pass between two thoughts; frames in which the enemy did not think
            // are left out of the counts.
            if (mob.LastTickTime() == lastTick) continue;
            lastTick = mob.LastTickTime();
            ++ticks;
            if (before == StateOf(c.kind, "Idle")) ++idleTicks;
            if (before == StateOf(c.kind, "Move")) ++moveTicks;
            attacked = mob.StateName == StateOf(c.kind, "Attack");
        }
        EXPECT_EQ(idleTicks, 3) << "waits three think ticks";
        if (c.attackOnTick > 0) {
            EXPECT_TRUE(attacked);
            EXPECT_EQ(moveTicks, c.attackOnTick);
        } else {
            // A row with 0 must still be chasing when the eight seconds are over.
            EXPECT_FALSE(attacked);
            EXPECT_EQ(mob.StateName, StateOf(c.kind, "Move"));
        }
        Kill(mob);
        fixture.Step(GameResources::DespawnTime * 3 + 0.1);
    }
}

// The shots one event of a clip fires, as directions in the enemy's own
// ground plane (x right, z forward): the body's, or the model's for the kinds
// whose attack builder aims along the model they turned to the hero.
TEST_F(EnemyKindsTest, EachShotEventFiresItsVolleyInItsDirections) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 40.0f);
    using V = glm::vec3;
    // Directions are local to the enemy: x to its right, z ahead and y unused.
    const V ahead{0, 0, 1}, back{0, 0, -1}, right{1, 0, 0}, left{-1, 0, 0};
    const V leftCross{-kDiagonal, 0, kDiagonal}, rightCross{kDiagonal, 0, kDiagonal};
    struct Case {
        Kind kind;
        const char* event;
        bool modelFrame;
        std::vector<V> shots;
    };
    // A direction listed twice means two shots that way. The werewolf's event therefore has to
    // produce five shots, two of them ahead.
    const Case cases[] = {
        {kWerewolf, "ProjectileAttack", false, {ahead, ahead, back, right, left}},
        {kTrainingDummy, "ProjectileAttack", false, {ahead, ahead}},
        {kDragonInferno, "AttackProjectile", false, {ahead, ahead}},
        {kDragonInferno, "WingBlast", false, {leftCross, rightCross}},
        {kSnakeNaga, "LR1", false, {left}},
        {kSnakeNaga, "LR2", false, {leftCross}},
        {kSnakeNaga, "RL3", false, {ahead}},
        {kSnakeNaga, "LR4", false, {rightCross}},
        {kSnakeNaga, "RL1", false, {right}},
        {kHermitKing, "ProjectileStart", false, {ahead}},
        {kHermitKing, "ProjectileLeft", false, {left}},
        {kHermitKing, "ProjectileBack", false, {back}},
        {kHermitKing, "ProjectileRight", false, {right}},
        {kCactusBoss, "AttackProjectileCreate", true, {ahead, leftCross, rightCross, left, right}},
        {kStickmanOne, "AttackStart", true, {ahead}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.prefab) + " " + c.event);
        BaseMobController& mob = Spawn(c.kind, 8.0f);
        Unkillable(mob);
        fixture.Step(kFrame);
        ToAttack(mob);
        ASSERT_EQ(mob.StateName, StateOf(c.kind, "Attack"));

        // Remembers the shots already flying, so that those from entering the attack or from the
        // kind before are not taken for this volley.
        const std::vector<AttackDirect*> before = EnemyShots();
        // The event is raised by hand instead of waiting for the clip to reach it, which ties the
        // new shots to this one event.
        mob.OnAnimationEvent(c.event);
        // Read after the event, which may have turned the model to the hero first.
        const Transform& frame = c.modelFrame ? mob.Character->GetTransform() : mob.GetTransform();
        // Copied before the step, because the enemy may turn during it while the shots keep the
        // direction they were fired in.
        const glm::vec3 r = frame.Right(), f = frame.Forward();
        fixture.Step(kFrame);
        std::vector<V> fired;
        for (AttackDirect* shot : EnemyShots()) {
            if (std::find(before.begin(), before.end(), shot) != before.end()) continue;
            // Bolts keep to the planet: their heading along the ground is what was aimed.
            const V v = shot->Body()->Velocity();
            // Measures the velocity along the enemy's right and forward axes, drops the upward
            // part and normalises. Equal speed along both axes gives (0.707, 0, 0.707), the right
            // diagonal.
            fired.push_back(glm::normalize(V{glm::dot(v, r), 0.0f, glm::dot(v, f)}));
        }
        ASSERT_EQ(fired.size(), c.shots.size());
        for (const V& expected : c.shots) {
            // The shots may come in any order. A gap of 0.05 between unit vectors allows an error
            // of just under 3 degrees.
            auto match = std::find_if(fired.begin(), fired.end(),
                                      [&](const V& d) { return glm::distance(d, expected) < 0.05f; });
            EXPECT_NE(match, fired.end()) << expected.x << " " << expected.y << " " << expected.z;
            // A matched shot is used up, so two equal entries in a row need two separate shots.
            if (match != fired.end()) fired.erase(match);
        }
        Kill(mob);
        fixture.Step(GameResources::DespawnTime * 3 + 0.1);
    }
}

TEST_F(EnemyKindsTest, AStrikeHurtsTheHeroByThreeTenthsOfTheHitOnlyWhenNear) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    // Without this, a body at 1.5 metres could hurt the hero by touch and spoil the count of hits.
    IgnoreContact();
    std::vector<float> hits;
    // The handler writes to `hits`, which is declared first and so outlives the subscription.
    Subscription hurt = fixture.Hero().PlayerAttacked.Subscribe(
        [&](BasePlayerController*, float damage, AttackType) { hits.push_back(damage); });
    struct Case {
        Kind kind;
        const char* event;
    };
    const Case cases[] = {
        {kWerewolf, "SmashAttack"},  {kSnakeNaga, "Biting"}, {kTrainingDummy, "SpinHit"},
        {kDogWowwow, "SlashAttack"}, {kSnake, "Bitting"},
    };
    for (const Case& c : cases)
        for (float metres : {1.5f, 3.0f}) {
            SCOPED_TRACE(std::string(c.kind.prefab) + " at " + std::to_string(metres));
            BaseMobController& mob = Spawn(c.kind, metres);
            Unkillable(mob);
            mob.PlayerInfo.HitDamage = 20.0f;
            fixture.Step(kFrame);
            // Emptied after the settling frame, so that what counts is the damage from the attack
            // and its event.
            hits.clear();
            ToAttack(mob);
            ASSERT_EQ(mob.StateName, StateOf(c.kind, "Attack"));
            mob.OnAnimationEvent(c.event);
            if (metres < 2.0f) {
                ASSERT_EQ(hits.size(), 1u);
                // Three tenths of the hit damage of 20 set above.
                EXPECT_FLOAT_EQ(hits[0], 6.0f);
            } else {
                EXPECT_TRUE(hits.empty());
            }
            Kill(mob);
            fixture.Step(GameResources::DespawnTime * 3 + 0.1);
        }
}

// Follows one body through death, the pool and a second life. The multiple in each row says how
// many despawn times the body lies on the ground.
TEST_F(EnemyKindsTest, BodiesLieForTheirDelayAndARespawnStartsInTheFirstState) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    struct Case {
        Kind kind;
        MobType rank;
        int despawnMultiple;
        const char* firstRole;
    };
    const Case cases[] = {
        {kCactusBoss, MobType::Boss, 3, "Idle"},   {kDragonInferno, MobType::Boss, 3, "Idle"},
        {kSnakeNaga, MobType::Boss, 3, "Idle"},    {kTrainingDummy, MobType::Boss, 3, "Idle"},
        {kWerewolf, MobType::Boss, 1, "Idle"},     {kStickmanOne, MobType::Boss, 1, "Idle"},
        {kStickmanTwo, MobType::Boss, 1, "Move"},  {kDogWowwow, MobType::Normal, 1, "Idle"},
        {kShell, MobType::Normal, 1, "Idle"},      {kSnake, MobType::Normal, 1, "Idle"},
        {kHermitKing, MobType::Normal, 1, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.prefab);
        BaseMobController& mob = Spawn(c.kind, 12.0f);
        EXPECT_EQ(mob.PlayerInfo.MobType, c.rank);
        fixture.Step(0.7);
        Kill(mob);
        EXPECT_EQ(mob.StateName, StateOf(c.kind, "Dead"));
        const double delay = GameResources::DespawnTime * c.despawnMultiple;
        // The two steps close in on the delay from both sides: the body must be there 0.1 s before
        // it ends and gone 0.1 s after.
        fixture.Step(delay - 0.1);
        EXPECT_TRUE(mob.GetGameObject()->ActiveSelf()) << "lies on the ground";
        fixture.Step(0.2);
        ASSERT_FALSE(mob.GetGameObject()->ActiveSelf()) << "back in the pool";

        BaseMobController& again = Spawn(c.kind, 12.0f);
        EXPECT_EQ(&again, &mob) << "the pool hands back the same body";
        // The reused body died in its dead state, so this shows that a spawn sets the state anew.
        // The second stickman starts by moving, the others by idling.
        EXPECT_EQ(again.StateName, StateOf(c.kind, c.firstRole));
        EXPECT_FALSE(again.IsDead);
        Kill(again);
        fixture.Step(GameResources::DespawnTime * 3 + 0.1);
    }
}

// Compares the model with the template's own flag instead of a fixed answer, so the test still
// holds if a template changes its mind about the bow.
TEST_F(EnemyKindsTest, TheStickmenShowTheirBowAsTheirTemplateSays) {
    for (const Kind& kind : {kStickmanOne, kStickmanTwo}) {
        SCOPED_TRACE(kind.prefab);
        auto& stickman = static_cast<AiStickmanPlayerController&>(Spawn(kind, 12.0f));
        ASSERT_NE(stickman.BowModel.Get(), nullptr);
        EXPECT_EQ(stickman.BowModel->ActiveSelf(), stickman.ShowBow);
    }
}

// A kind that cannot reach the hero, in its dash, and how it ends. The
// bosses choose their attack by coin: the test waits for one that dashes.
TEST_F(EnemyKindsTest, DashersThatNeverGetNearDashTheirCountThenStopAsTheirRowSays) {
    // The patch ends well short of the hero, so the dashes cannot bring the enemy near and the
    // series runs to its full count.
    fixture.AddNavPatch(fixture.FromHero(25.0f), 16.0f);
    struct Case {
        Kind kind;
        const char* dashClip;
        const char* dashEnd;
        int dashes;
        const char* after;  // the state the attack leaves for
    };
    const Case cases[] = {
        {kShell, "DashAttackState", "DashFinished", 3, "Idle"},
        {kSnake, "AttackDashState", "DashEnd", 5, "Idle"},
        {kDogWowwow, "AttackDashState", "DashFinished", 3, "Move"},
        {kCactusBoss, "AttackDashState", "AttackDash", 3, "Idle"},
        {kSnakeNaga, "AttackDashState", "AttackDashEnd", 3, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.prefab);
        // Made anew for each kind, so the check for the dog's message sees this kind's log alone.
        test::LogCapture log(LogLevel::Info);
        BaseMobController& mob = Spawn(c.kind, 25.0f);
        Unkillable(mob);
        bool lookedAround = false;
        // Waits up to a minute for the dash clip, and asks for the attack state as well so the
        // clip belongs to an attack in progress.
        Run(mob, 60.0, [&] {
            return mob.StateName == StateOf(c.kind, "Attack") && mob.Animator->GetCurrentState().IsName(c.dashClip);
        });
        ASSERT_TRUE(mob.Animator->GetCurrentState().IsName(c.dashClip));
        // Cleared once the first dash is under way, so its end is the first one counted: the
        // snake's five dashes must give five "DashEnd" events.
        events.clear();
        states.clear();
        Run(mob, 15.0, [&] {
            // Sampled on each frame, because the look round is over by the time the attack state
            // is left.
            lookedAround = lookedAround || mob.Animator->GetCurrentState().IsName("AttackLookAround");
            return mob.StateName != StateOf(c.kind, "Attack");
        });
        EXPECT_EQ(mob.StateName, StateOf(c.kind, c.after));
        EXPECT_EQ(std::count(events.begin(), events.end(), c.dashEnd), c.dashes);
        // Comparing pointers is enough here, as the row holds a copy of the constant and with it
        // the same string.
        const bool dog = c.kind.prefab == kDogWowwow.prefab;
        EXPECT_EQ(lookedAround, dog) << "only the dog looks round after its dashes";
        EXPECT_EQ(log.Contains("Dog Wow Wow Distance"), dog) << "the dog tells the distance at each choice";
        Kill(mob);
        fixture.Step(GameResources::DespawnTime * 3 + 0.1);
    }
}

TEST_F(EnemyKindsTest, AWerewolfThrowsThreeVolleysWithASecondsIdlePoseBetweenThenWaits) {
    // The patch spans about 8 to 16 metres from the hero, which keeps the werewolf at throwing
    // distance.
    fixture.AddNavPatch(fixture.FromHero(12.0f), 8.0f);
    auto& wolf = static_cast<AiWarewolfPlayerController&>(Spawn(kWerewolf, 12.0f));
    Unkillable(wolf);
    // Its coin decides the attack: wait for one that throws.
    Run(wolf, 60.0, [&] {
        return wolf.StateName == "WarewolfAttackState" &&
               wolf.Animator->GetCurrentState().IsName("AttackProjectileState");
    });
    ASSERT_TRUE(wolf.Animator->GetCurrentState().IsName("AttackProjectileState"));
    events.clear();
    // The times at which a volley ended and at which the idle pose gave way to the next throw;
    // their difference is the pause.
    std::vector<double> volleyEnds, throwsAgain;
    double idlePose = 0.0;
    bool wasIdlePose = false;
    for (int frame = 0; frame < 10 * 60 && wolf.StateName == "WarewolfAttackState"; ++frame) {
        // Marks how many events were known before the step, so the loop below reads the new ones
        // alone.
        const std::size_t seen = events.size();
        fixture.Step(kFrame);
        for (std::size_t i = seen; i < events.size(); ++i)
            if (events[i] == "ProjectileAttackEnd") volleyEnds.push_back(fixture.Game().engine.Now());
        const bool idle = wolf.Animator->GetCurrentState().IsName("IdleState");
        if (idle) idlePose += kFrame;
        // The frame on which the idle pose is left is taken as the start of the next throw.
        if (wasIdlePose && !idle) throwsAgain.push_back(fixture.Game().engine.Now());
        wasIdlePose = idle;
    }
    EXPECT_EQ(wolf.StateName, "WarewolfIdleState");
    EXPECT_EQ(std::count(events.begin(), events.end(), "ProjectileAttack"), 3);
    ASSERT_EQ(volleyEnds.size(), 3u);
    // Three volleys have two pauses between them, since the third leads out of the attack.
    ASSERT_EQ(throwsAgain.size(), 2u);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(throwsAgain[i] - volleyEnds[i], 1.0, 2 * kFrame);
    // Two pauses of one second make 2.0 s. Each may be off by two frames, hence four in total.
    EXPECT_NEAR(idlePose, 2.0, 4 * kFrame);
}

TEST_F(EnemyKindsTest, AStickmanThatNeverIdlesShootsAgainOrChasesButNeverWaits) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 40.0f);
    for (const Kind& kind : {kStickmanTwo, kStickmanOne}) {
        SCOPED_TRACE(kind.prefab);
        auto& stickman = static_cast<AiStickmanPlayerController&>(Spawn(kind, 9.0f));
        Unkillable(stickman);
        // Keeps the hero alive under twelve seconds of arrows, so that the stickman has a target
        // throughout.
        fixture.Hero().PlayerInfo.MaxHealth = fixture.Hero().PlayerInfo.Health = 1e7f;
        events.clear();
        // The condition is always false, so this runs the full 720 frames.
        Run(stickman, 12.0, [] { return false; });
        const bool idled = std::find(states.begin(), states.end(), "StickmanIdleState") != states.end();
        // Spawn emptied the recorded states, so the list covers this stickman alone. One whose
        // template forbids idling must not show the idle state at all.
        EXPECT_EQ(idled, !stickman.DontUseIdle);
        EXPECT_GE(std::count(events.begin(), events.end(), "AttackStart"), 2) << "it shoots";
        Kill(stickman);
        // One despawn time is enough here, as both stickmen have a multiple of 1.
        fixture.Step(GameResources::DespawnTime + 0.1);
    }
}

}  // namespace
}  // namespace tavrill

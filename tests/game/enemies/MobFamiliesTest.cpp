/*
 * Spawns enemies against a hero in an EnemyFixture, steps the game one frame at a time and checks
 * what each kind does and on which of its think ticks. MobRecorder turns those frames into a
 * history of states, lobs and bolts, so its Frame() has to follow each fixture step directly. The
 * tests are mostly tables: a row spawns one enemy, compares its history, kills it and steps past
 * the despawn delay, so that the next row starts without it. The later tests cover burrowing, the
 * golem's smash, the clips of each template, and death and reuse through the pool.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AttackDirect.h"
#include "game/combat/AttackProjectile.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameResources.h"
#include "game/flow/PrefabManager.h"
#include "game/flow/Util.h"
#include "game/ui/HPBarComponent.h"
#include "game/ui/WorldCanvas.h"
#include "game/world/SpawnManager.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace tavrill {
namespace {

// The frame budgets below are written as seconds times 60, so they hold only for this step length.
constexpr double kFrame = 1.0 / 60.0;

// A shot direction in the axes of the enemy's body.
enum class Aim { Ahead, Back, Left, Right, AheadLeft, AheadRight };

// Directions come from the body's own axes, so a volley can be checked whichever way the enemy
// faces. The diagonals turn forward by 45 degrees about the body's up axis, with the negative
// angle going left.
glm::vec3 AimOf(const Transform& body, Aim aim) {
    const glm::vec3 f = body.Forward(), r = body.Right(), up = body.Up();
    switch (aim) {
        case Aim::Ahead:
            return f;
        case Aim::Back:
            return -f;
        case Aim::Left:
            return -r;
        case Aim::Right:
            return r;
        case Aim::AheadLeft:
            return Math::AngleAxis(-45.0f, up) * f;
        case Aim::AheadRight:
            return Math::AngleAxis(45.0f, up) * f;
    }
    return f;
}

// What one attack of an enemy launched.
struct Volley {
    // Lobs are compared by number only; bolts are compared by direction as well.
    int lobs = 0;
    std::vector<Aim> bolts;  // in any order
};

// Every think tick, state change and launch of one enemy, frame by frame.
class MobRecorder {
public:
    // The state and tick time at construction are the baseline: ticks count from here, and the
    // state the enemy is already in does not appear in states. Create the recorder before the
    // first step that matters.
    explicit MobRecorder(BaseMobController& mob) : _mob(mob), _lastTick(mob.LastTickTime()), _state(mob.StateName) {}

    // One frame later: counts the think tick, notes the state entered and the attacks launched.
    void Frame() {
        // A tick shows only as a changed time stamp, so one call counts one tick at most. It is
        // counted before the state and the launches are looked at, so that whatever a tick causes
        // is filed under that tick's own number.
        if (_mob.LastTickTime() != _lastTick) ++ticks, _lastTick = _mob.LastTickTime();
        // Only the state at the end of the frame is seen; one entered and left within a single
        // step goes unnoticed.
        if (_mob.StateName != _state) {
            _state = _mob.StateName;
            states.push_back(_state);
            stateTicks.push_back(ticks);
        }
        const Transform& body = _mob.GetTransform();
        // Holds the projectiles of this enemy that are in flight in this frame. One that was
        // absent in the frame before counts as a new launch, so a projectile object that is used
        // again later is counted again. Plain addresses let both projectile types share the set.
        std::set<const void*> launched;
        for (AttackDirect* bolt : EnabledComponents<AttackDirect>(*_mob.GetGameObject()->GetScene()))
            if (bolt->IsLaunched() && bolt->PlayerController.Get() == &_mob) {
                launched.insert(bolt);
                // Direction and body rotation are taken in the first frame the bolt is seen,
                // before the enemy can turn any further.
                if (!_launched.count(bolt)) bolts.push_back({bolt->TargetDirection(), body, ticks});
            }
        for (AttackProjectile* lob : EnabledComponents<AttackProjectile>(*_mob.GetGameObject()->GetScene()))
            if (lob->IsLaunched() && lob->Mob() == &_mob) {
                launched.insert(lob);
                if (!_launched.count(lob)) lobs.push_back(ticks);
            }
        // Replacing the set, rather than adding to it, forgets projectiles that are no longer
        // launched.
        _launched = std::move(launched);
    }
    // The think tick on which the state was first entered; -1: never.
    int TickOf(const std::string& state) const {
        // The position in states is also the position in stateTicks, as Frame() appends to both
        // together. If a state was entered twice, the first entry wins.
        auto it = std::find(states.begin(), states.end(), state);
        return it == states.end() ? -1 : stateTicks[it - states.begin()];
    }

    struct Bolt {
        glm::vec3 direction;
        glm::quat bodyRotation;
        int tick;
        // Copies the rotation out of the transform, which goes on changing as the enemy turns.
        Bolt(const glm::vec3& d, const Transform& body, int t) : direction(d), bodyRotation(body.Rotation()), tick(t) {}
    };
    int ticks = 0;
    std::vector<std::string> states;
    std::vector<int> stateTicks;
    std::vector<Bolt> bolts;
    std::vector<int> lobs;

private:
    // Held by reference, so the enemy has to outlive the recorder.
    BaseMobController& _mob;
    double _lastTick;
    std::string _state;
    std::set<const void*> _launched;
};

// True when the bolts fly along the volley's directions, each used once.
bool MatchesVolley(const std::vector<MobRecorder::Bolt>& bolts, const Volley& volley, Transform& probe) {
    // With equal counts, finding a separate bolt for each direction also proves that no bolt is
    // left over.
    if (bolts.size() != volley.bolts.size()) return false;
    // A volley may name a direction twice: {Ahead, Ahead} needs two different bolts, and one bolt
    // must not answer for both.
    std::vector<bool> used(bolts.size(), false);
    for (Aim aim : volley.bolts) {
        bool found = false;
        for (std::size_t i = 0; i < bolts.size() && !found; ++i) {
            // The probe takes on the rotation the body had at launch, so AimOf gives the axes of
            // that moment. Its rotation is left changed; callers must not rely on it.
            probe.SetRotation(bolts[i].bodyRotation);
            // A dot product of 0.99 allows about 8 degrees of error. Neighbouring directions are
            // 45 degrees apart (dot 0.71), so a bolt can fit one direction only and taking the
            // first match is enough.
            if (!used[i] && glm::dot(glm::normalize(bolts[i].direction), AimOf(probe, aim)) > 0.99f)
                used[i] = found = true;
        }
        if (!found) return false;
    }
    return true;
}

// Goes by the end of the name because state names start with the kind, as in "GloomAttackState".
bool IsAttacking(const BaseMobController& mob) { return mob.StateName.ends_with("AttackState"); }

// What one shooting kind should do from its spawn to the end of its first attack. Ticks are
// counted by MobRecorder, and kind is the prefix of the state names.
struct ShooterRow {
    const char* prefab;
    const char* kind;
    int moveTick;                 // the think tick that starts the chase; 0: never moves
    int attackTick;               // the think tick that starts the attack
    std::vector<Volley> volleys;  // any one of these
};

class MobFamiliesTest : public testing::Test {
protected:
    MobFamiliesTest() {
        // Neither side's shots end the fight under test.
        fixture.Hero().PlayerInfo.MaxHealth = fixture.Hero().PlayerInfo.Health = 1e7f;
        // An object of its own, used only for its axes, so that MatchesVolley can turn it without
        // disturbing the fight.
        probe = &GameObject::Create("AxisProbe")->GetTransform();
    }
    // Health is set on each spawn because the pool can hand back a body that Kill() left with
    // almost none.
    BaseMobController& SpawnTough(const char* prefab, const glm::vec3& at) {
        BaseMobController& mob = fixture.SpawnMob(prefab, at);
        mob.PlayerInfo.MaxHealth = mob.PlayerInfo.Health = 1e7f;
        return mob;
    }
    // Steps frame by frame until the enemy has left its first attack.
    void RunFirstAttack(BaseMobController& mob, MobRecorder& record, double seconds = 15.0) {
        // Stays true once an attack was seen. Without it the loop would stop in the first frame,
        // when the enemy is not attacking yet.
        bool attacked = false;
        // The default 15 seconds allow 900 frames.
        for (int frame = 0; frame < seconds * 60; ++frame) {
            fixture.Step(kFrame);
            record.Frame();
            attacked = attacked || IsAttacking(mob);
            if (attacked && !IsAttacking(mob)) return;
        }
        // Does not end the test: the caller's checks still run and show how far the enemy got.
        ADD_FAILURE() << mob.GetGameObject()->Name() << " did not finish an attack";
    }
    // Goes through the normal damage call with the hero as the source, so that death takes its
    // usual path. The health is lowered first because a hit of 10 would hardly scratch the 1e7
    // given by SpawnTough().
    void Kill(BaseMobController& mob) {
        mob.PlayerInfo.Health = 1.0f;
        mob.PlayerProjectileDamaged(&fixture.Hero(), 10.0f);
    }
    // Plays one row from spawn to despawn. The recorder is made before the first step, so tick 1
    // is the first think tick after the spawn.
    void ExpectShooter(const ShooterRow& row, const glm::vec3& at) {
        SCOPED_TRACE(row.kind);
        BaseMobController& mob = SpawnTough(row.prefab, at);
        const std::string kind = row.kind;
        EXPECT_EQ(mob.StateName, kind + "IdleState");
        MobRecorder record(mob);
        RunFirstAttack(mob, record);
        // The whole list is compared, so an extra state in between fails as well as a missing one.
        const std::vector<std::string> expected =
            row.moveTick > 0 ? std::vector<std::string>{kind + "MoveState", kind + "AttackState", kind + "IdleState"}
                             : std::vector<std::string>{kind + "AttackState", kind + "IdleState"};
        EXPECT_EQ(record.states, expected);
        if (row.moveTick > 0) {
            EXPECT_EQ(record.TickOf(kind + "MoveState"), row.moveTick);
        }
        EXPECT_EQ(record.TickOf(kind + "AttackState"), row.attackTick);
        EXPECT_GT(fixture.DistanceToHero(mob), 4.0f) << "it shot from afar";
        // One matching volley is enough, since some kinds choose between attacks. Lobs and bolts
        // must both fit the same volley.
        bool matched = false;
        for (const Volley& volley : row.volleys)
            matched = matched || (static_cast<int>(record.lobs.size()) == volley.lobs &&
                                  MatchesVolley(record.bolts, volley, *probe));
        EXPECT_TRUE(matched) << record.lobs.size() << " lobs and " << record.bolts.size() << " bolts";
        Kill(mob);
        // The extra tenth of a second takes the body past its despawn, so that it is gone before
        // the next row spawns.
        fixture.Step(GameResources::DespawnTime + 0.1);
    }

    EnemyFixture fixture;
    Transform* probe = nullptr;
};

// Waiting, chasing and shooting: the tick of each change and what one attack launches.
TEST_F(MobFamiliesTest, ShootersWaitChaseThenStandAndFireTheirVolleyOnTheirTick) {
    using A = Aim;
    // The last column lists the volleys allowed, each as a number of lobs and then the bolts. The
    // scorpion's {1, {AheadLeft, AheadRight}} is one lob and two bolts in a single attack; the
    // gloom has two entries, and either passes.
    const ShooterRow rows[] = {
        {"prefabs/Blossom", "Blossom", 3, 6, {{3, {}}}},
        {"prefabs/Bomb", "Bomb", 3, 6, {{1, {}}}},
        {"prefabs/Spore", "Spore", 3, 8, {{1, {}}}},
        {"prefabs/Scorpion", "Scorpion", 3, 8, {{1, {A::AheadLeft, A::AheadRight}}}},
        {"prefabs/CatBolt", "CatBolt", 3, 8, {{0, {A::Ahead, A::AheadLeft, A::AheadRight}}}},
        {"prefabs/DragonFire", "DragonFire", 3, 8, {{0, {A::Ahead, A::Ahead}}}},
        {"prefabs/Gloom", "Gloom", 3, 8, {{0, {A::Ahead}}, {0, {A::Ahead, A::Left, A::Back, A::Right}}}},
        {"prefabs/GolemEarth", "GolemEarth", 3, 8, {{0, {A::Ahead, A::Left, A::Back, A::Right}}}},
        {"prefabs/SunfloraPixie",
         "SunfloraPixie",
         3,
         7,
         {{0, {A::Ahead, A::Right, A::Back, A::Left}}, {0, {A::Ahead, A::Ahead, A::Back, A::Back}}}},
    };
    // Their ground ends well short of the hero: no chase brings them near.
    fixture.AddNavPatch(fixture.FromHero(16.0f), 14.0f);
    for (const ShooterRow& row : rows) ExpectShooter(row, fixture.FromHero(16.0f));
}

// Rooted to the spot: no move state ever, the attack on the row's idle tick.
TEST_F(MobFamiliesTest, RootedPlantsNeverMoveAndShootOnTheirIdleTick) {
    // A move tick of 0 makes ExpectShooter() expect attack and then idle, so any move state fails
    // the row.
    const ShooterRow rows[] = {
        {"prefabs/Cacti", "Cacti", 0, 5, {{1, {}}}},
        {"prefabs/Bloom", "Bloom", 0, 3, {{0, {Aim::Ahead, Aim::Ahead}}}},
    };
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    // The ground is centred on the hero here, so a plant that stays put does so by its own rules
    // and not for want of a path.
    for (const ShooterRow& row : rows) ExpectShooter(row, fixture.FromHero(8.0f));
}

// Of the plants only the bloom keeps turning toward the hero while the game stands still.
TEST_F(MobFamiliesTest, OnlyTheBloomKeepsFacingTheHeroWhileTheGameIsPaused) {
    struct Case {
        const char* prefab;
        bool turns;
    };
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    GameController& game = *GameController::Instance.Get();
    // Kept so that each case starts with the hero in the same place.
    const glm::vec3 heroAt = fixture.Hero().GetTransform().Position();
    for (const Case& c : {Case{"prefabs/Bloom", true}, Case{"prefabs/Cacti", false}}) {
        SCOPED_TRACE(c.prefab);
        BaseMobController& plant = SpawnTough(c.prefab, fixture.FromHero(5.0f));
        fixture.Step(1.0);
        game.ChangeState(GameState::Paused, game.Level);
        // Taken after the pause began, so turning done while the game still ran does not count. It
        // is the Character's rotation that is compared, not that of the enemy's root.
        const glm::quat before = plant.Character->GetTransform().Rotation();
        fixture.Hero().GetTransform().SetPosition(fixture.FromHero(10.0f));  // now on the plant's other side
        fixture.Step(1.0);
        const glm::vec3 toHero =
            glm::normalize(fixture.Hero().GetTransform().Position() - plant.GetTransform().Position());
        // A plant still facing the hero's old place would score near -1 here. To pass 0.9 it has
        // to come within about 26 degrees of the new direction.
        const float facing = glm::dot(plant.Character->GetTransform().Forward(), toHero);
        if (c.turns) {
            EXPECT_GT(facing, 0.9f);
        } else {
            // The sign is dropped because a quaternion and its negative are the same rotation; 1
            // means that it did not turn.
            EXPECT_NEAR(std::abs(glm::dot(plant.Character->GetTransform().Rotation(), before)), 1.0f, 1e-4f)
                << "it stood still";
        }
        // Play resumes and the hero goes back before the kill, so neither the despawn nor the next
        // case runs under the pause.
        game.ChangeState(GameState::Playing, game.Level);
        fixture.Hero().GetTransform().SetPosition(heroAt);
        Kill(plant);
        fixture.Step(GameResources::DespawnTime + 0.1);
    }
}

struct BurrowRow {
    const char* prefab;
    const char* kind;
    int burrowTick;           // the think tick during which it goes under
    int surfaceTick;          // the think tick that starts its way up
    const char* surfaceClip;  // the clip during which it can be targeted again
    bool kinematicWhenSeen;   // its body is still held when it can be targeted again
    int lobs;                 // launched by its first attack
};

// Under the ground an enemy is off the enemy layer (the hero cannot target
// it), without health bar or target marker, its body held; coming up gives
// all of that back, and a kill while under leaves it on the layer of the dead.
TEST_F(MobFamiliesTest, BurrowersHideFromTheHeroUnderTheGroundAndComeUpToAttack) {
    const BurrowRow rows[] = {
        {"prefabs/Burrow", "Burrow", 3, 10, "HeadOnlyIdleState", true, 0},
        {"prefabs/Worm", "Worm", 1, 4, "UnburrowState", false, 1},
    };
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    SpawnManager* spawner = GameController::Instance->SpawnManager();
    WorldCanvas* canvas = WorldCanvas::Instance.Get();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(canvas, nullptr);
    for (const BurrowRow& row : rows) {
        SCOPED_TRACE(row.kind);
        BaseMobController& mob = SpawnTough(row.prefab, fixture.FromHero(9.0f));
        // The enemy goes onto the spawner's active list before the bars are made, and the bar
        // looked up next has to exist for the checks below.
        spawner->ActiveMobList = {ObjectRef<BasePlayerController>(&mob)};
        canvas->CreateMobsHpBars();
        HPBarComponent* bar = canvas->FindHPBar(&mob);
        ASSERT_NE(bar, nullptr);
        Rigidbody* body = mob.Body();
        ASSERT_NE(body, nullptr);
        // All four signs must hold in the same frame; an enemy that is only partly hidden does not
        // count as burrowed.
        auto burrowed = [&] {
            return mob.GetGameObject()->Layer() == 0 && !bar->IsPlaying() && mob.DisableTargetIndicator &&
                   body->IsKinematic();
        };
        // Leaves out whether the body is held, because the two kinds differ in that. So this is
        // not the opposite of burrowed(), and there can be frames in which neither is true.
        auto seen = [&] {
            return mob.GetGameObject()->Layer() == Layers::Enemy && bar->IsPlaying() && !mob.DisableTargetIndicator;
        };
        MobRecorder record(mob);
        // A value of -1 means not seen yet, so an event that does not happen fails its comparison
        // below.
        int burrowedOn = -1, seenOn = -1, surfaceClipOn = -1;
        bool kinematicWhenSeen = false, targetedWhileUnder = false, attackedWhileUnder = false;
        std::string seenDuring;
        bool attacked = false;
        // Runs until the first attack is over, for 1200 frames at most.
        for (int frame = 0; frame < 20 * 60 && !(attacked && !IsAttacking(mob)); ++frame) {
            fixture.Step(kFrame);
            record.Frame();
            // This asks for the clip being played, which is not the same as the enemy's StateName.
            if (surfaceClipOn < 0 && mob.Animator->GetCurrentState().IsName(row.surfaceClip))
                surfaceClipOn = record.ticks;
            if (burrowedOn < 0 && burrowed()) burrowedOn = record.ticks;
            // Counts only after the burrowing, as a freshly spawned enemy can look the same as one
            // that has come up.
            if (burrowedOn >= 0 && seenOn < 0 && seen()) {
                seenOn = record.ticks;
                seenDuring = mob.Animator->GetCurrentState().Name;
                kinematicWhenSeen = body->IsKinematic();
            }
            // Covers the frames from going under until the one before it can be targeted again;
            // the frame that set seenOn just above is already excluded.
            if (burrowedOn >= 0 && seenOn < 0) {
                targetedWhileUnder = targetedWhileUnder || fixture.Hero().ChecMobAround();
                attackedWhileUnder = attackedWhileUnder || IsAttacking(mob);
            }
            if (IsAttacking(mob) && !attacked) {
                attacked = true;
                EXPECT_FALSE(body->IsKinematic()) << "it moves in its attack";
                EXPECT_TRUE(seen());
            }
        }
        EXPECT_EQ(burrowedOn, row.burrowTick);
        EXPECT_EQ(surfaceClipOn, row.surfaceTick);
        // Only a lower bound, since the enemy may become targetable some ticks after the clip
        // starts. The next check makes sure that the same clip was still playing.
        EXPECT_GE(seenOn, row.surfaceTick);
        EXPECT_EQ(seenDuring, row.surfaceClip);
        EXPECT_EQ(kinematicWhenSeen, row.kinematicWhenSeen);
        EXPECT_FALSE(targetedWhileUnder);
        EXPECT_FALSE(attackedWhileUnder);
        EXPECT_TRUE(attacked);
        EXPECT_EQ(static_cast<int>(record.lobs.size()), row.lobs);
        EXPECT_EQ(mob.StateName, std::string(row.kind) + "IdleState");

        // Under again, and killed there.
        for (int frame = 0; frame < 10 * 60 && !burrowed(); ++frame) fixture.Step(kFrame);
        ASSERT_TRUE(burrowed());
        Kill(mob);
        EXPECT_EQ(mob.StateName, std::string(row.kind) + "DeadState");
        EXPECT_EQ(mob.GetGameObject()->Layer(), Layers::DeadCharacter);
        // Death has to release the body that burrowing held, or the corpse would stay kinematic.
        EXPECT_FALSE(body->IsKinematic());
        // Emptied before the body despawns, so the list does not carry a finished row's enemy into
        // the next one.
        spawner->ActiveMobList.clear();
        fixture.Step(GameResources::DespawnTime + 0.1);
    }
}

// The golem smashes only a hero within reach, for 0.3 of its hit damage; its
// bulk keeps the hero beyond the metre within which a swing's end also hurts.
TEST_F(MobFamiliesTest, TheGolemsSmashHurtsOnlyAHeroWithinReach) {
    struct Case {
        float metres;
        float stepAwayTo;  // the hero walks off this far as the swing starts; 0: stays
        std::size_t hits;  // over the first swing
    };
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    Transform* contact = fixture.Hero().GetTransform().Find("Contact");
    ASSERT_NE(contact, nullptr);
    contact->GetGameObject()->SetActive(false);  // only the swings hurt
    // Declared before the subscription that writes to it, so it is destroyed after it.
    std::vector<float> hits;
    Subscription counted = fixture.Hero().PlayerAttacked.Subscribe(
        [&](BasePlayerController*, float damage, AttackType) { hits.push_back(damage); });
    // Standing at 1.6 m or 2 m costs the hero one hit. Starting at 1.6 m and stepping away during
    // the swing costs none, which shows that reach is judged when the blow lands and not when it
    // starts.
    for (const Case& c : {Case{1.6f, 0.0f, 1}, Case{2.0f, 0.0f, 1}, Case{1.6f, 3.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.metres << " m, away to " << c.stepAwayTo);
        hits.clear();
        const glm::vec3 heroAt = fixture.Hero().GetTransform().Position();
        BaseMobController& golem = SpawnTough("prefabs/GolemEarth", fixture.FromHero(c.metres));
        fixture.Step(kFrame);
        // One frame is enough to start the attack at this range. The clip is checked too, because
        // the golem also has a projectile attack that would make the hit count meaningless.
        ASSERT_EQ(golem.StateName, "GolemEarthAttackState");
        ASSERT_TRUE(golem.Animator->GetCurrentState().IsName("AttackSmashState"));
        // The negative distance puts the hero on the side away from the golem, about 1.6 + 3 = 4.6
        // m from it.
        if (c.stepAwayTo > 0.0f) fixture.Hero().GetTransform().SetPosition(fixture.FromHero(-c.stepAwayTo));
        fixture.Step(1.0);
        EXPECT_EQ(hits.size(), c.hits);
        for (float damage : hits) EXPECT_FLOAT_EQ(damage, 0.3f * golem.PlayerInfo.HitDamage);
        fixture.Hero().GetTransform().SetPosition(heroAt);
        Kill(golem);
        fixture.Step(GameResources::DespawnTime + 0.1);
    }
}

struct KindRow {
    MobName name;
    const char* kind;
    std::vector<const char*> clips;  // besides "IdleState" and "DeadState"
};

// Built on the first call and then shared by the tests that walk through all kinds, so callers get
// it read-only.
const std::vector<KindRow>& Kinds() {
    static const std::vector<KindRow> rows = {
        {MobName::Burrow, "Burrow", {"IdleToUndergroundState", "HeadOnlyIdleState", "AttackState"}},
        {MobName::Worm, "Worm", {"UnburrowState", "AttackState", "AttackIdleState", "BurrowState"}},
        {MobName::Cacti, "Cacti", {"AttackState"}},
        {MobName::Bloom, "Bloom", {"AttackState"}},
        {MobName::Blossom, "Blossom", {"MoveState", "AttackState"}},
        {MobName::Bomb, "Bomb", {"MoveState", "AttackState"}},
        {MobName::Spore, "Spore", {"MoveState", "AttackState"}},
        {MobName::Scorpion, "Scorpion", {"MoveState", "AttackState"}},
        {MobName::CatBolt, "CatBolt", {"MoveState", "ChargingState", "AttackState"}},
        {MobName::DragonFire, "DragonFire", {"MoveState", "AttackSpellState", "AttackState"}},
        {MobName::Gloom, "Gloom", {"MoveState", "Attack1State", "Attack2State"}},
        {MobName::GolemEarth, "GolemEarth", {"MoveState", "AttackSmashState", "AttackProjectileState"}},
        {MobName::SunfloraPixie, "SunfloraPixie", {"MoveState", "Attack1State", "Attack2State"}},
    };
    return rows;
}

// Each kind's template is in the table under its name with every clip its states play.
TEST_F(MobFamiliesTest, EveryKindsTemplateIsListedUnderItsNameWithTheClipsItPlays) {
    PrefabManager* table = PrefabManager::Instance.Get();
    ASSERT_NE(table, nullptr);
    for (const KindRow& row : Kinds()) {
        SCOPED_TRACE(row.kind);
        GameObject* prefab = table->GetMobPrefab(row.name);
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->Name(), row.kind);
        BaseMobController* mob = prefab->GetComponent<BaseMobController>();
        ASSERT_NE(mob, nullptr);
        ASSERT_NE(mob->Animator.Get(), nullptr);
        // Only the burrow may have an empty attack list; for it the check passes either way.
        EXPECT_FALSE(mob->PlayerInfo.Attacks.empty() && row.name != MobName::Burrow) << "it shoots";
        // A copy, because the shared table must not grow by the two common clips.
        std::vector<const char*> clips = row.clips;
        clips.insert(clips.end(), {"IdleState", "DeadState"});
        for (const char* clip : clips) EXPECT_TRUE(mob->Animator->HasState(clip)) << clip;
        // Works in both directions: a listed move clip must exist, and a kind without one in its
        // row must not have it. The conversion to std::string compares the text; comparing the
        // pointers would not.
        EXPECT_EQ(mob->Animator->HasState("MoveState"),
                  std::find_if(row.clips.begin(), row.clips.end(),
                               [](const char* c) { return std::string(c) == "MoveState"; }) != row.clips.end())
            << "rooted kinds have no move clip";
    }
}

// Killed, a kind lies for one despawn delay; taken from the pool again it starts idle.
TEST_F(MobFamiliesTest, EveryKindLiesForOneDespawnDelayAndComesBackIdle) {
    fixture.AddNavPatch(fixture.FromHero(0.0f), 30.0f);
    for (const KindRow& row : Kinds()) {
        SCOPED_TRACE(row.kind);
        const std::string kind = row.kind;
        const std::string prefab = "prefabs/" + kind;
        BaseMobController& mob = SpawnTough(prefab.c_str(), fixture.FromHero(7.0f));
        // Lets the enemy act for a while, so that it does not die straight from its spawn.
        fixture.Step(1.3);
        Kill(mob);
        EXPECT_EQ(mob.StateName, kind + "DeadState");
        if (row.name == MobName::Scorpion) {
            EXPECT_EQ(mob.Body()->Constraints(), kFreezeAll) << "pinned where it fell";
        }
        // The two steps lie on either side of the delay: still active 0.1 s before it ends,
        // inactive 0.1 s after.
        fixture.Step(GameResources::DespawnTime - 0.1);
        EXPECT_TRUE(mob.GetGameObject()->ActiveSelf());
        fixture.Step(0.2);
        EXPECT_FALSE(mob.GetGameObject()->ActiveSelf());

        BaseMobController& again = SpawnTough(prefab.c_str(), fixture.FromHero(6.0f));
        // The same address shows that the body was reused, so the idle state, clip and constraints
        // checked next were really reset and do not come from a new object.
        EXPECT_EQ(&again, &mob) << "the pool hands back the body";
        EXPECT_EQ(again.StateName, kind + "IdleState");
        EXPECT_TRUE(again.Animator->GetCurrentState().IsName("IdleState"));
        if (row.name == MobName::Scorpion) {
            EXPECT_EQ(again.Body()->Constraints(), kFreezeNone) << "free again while it waits";
        }
        Kill(again);
        fixture.Step(GameResources::DespawnTime + 0.1);
    }
}

}  // namespace
}  // namespace tavrill

/*
 * Exercises arrows and lobs from launch to their end: ricochets between enemies, bounces off
 * walls, pausing in flight, the firing patterns and the arc of a thrown projectile. Most tests
 * place fighters with CombatFixture, fire through an AttackHelper, step the simulated time and
 * then read the recorded hits or the projectiles still in flight. Many step lengths are chosen
 * around the arrow's speed of 50 units per second and its life of 2 seconds, so changing either
 * number means working out those steps again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/AttackDirect.h"
#include "game/combat/AttackHelper.h"
#include "game/combat/AttackProjectile.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "tests/game/combat/CombatFixture.h"

namespace tavrill {
namespace {

using Options = AttackHelper::AttackOptions;

// The shared starting point for shots: a pattern that is not set here keeps the default of
// AttackOptions, and the fixed speed lets the tests turn distances into times.
Options Arrows(bool ricochet = false, bool bouncing = false) {
    Options o;
    o.IsRicochet = ricochet;
    o.IsBouncing = bouncing;
    o.AttackSpeed = 50.0f;
    return o;
}

// A direction along the ground in the model's frame: x to its right, z ahead.
glm::vec2 Local(const Fighter& fighter, const glm::vec3& world) {
    const Transform& model = fighter.Character->GetTransform();
    const glm::vec3 up = glm::normalize(model.Position());
    // Flattening onto the ground plane first removes any climb or fall, so only the heading is
    // compared. A vector pointing straight up or down would leave nothing to normalise.
    const glm::vec3 local = model.InverseTransformDirection(glm::normalize(Math::ProjectOnPlane(world, up)));
    return glm::normalize(glm::vec2(local.x, local.z));
}

TEST(AttackDirect, ARicochetingArrowLosesFortyPercentAtEachEnemyAndEndsAfterThree) {
    CombatFixture f;
    Fighter& archer = f.AddFighter(CharacterType::Me, CombatFixture::Ground(0));
    std::vector<Fighter*> enemies;
    // Neighbours are 8 units apart, within the ricochet reach of 12 that the next test pins down.
    // The last one is 30 units away, about 0.6 s of flight, so the 1.5 s step leaves time to
    // spare.
    for (float ahead : {6.0f, 14.0f, 22.0f, 30.0f})
        enemies.push_back(&f.AddFighter(CharacterType::Enemy, CombatFixture::Ground(ahead)));
    f.SetActiveMobs(enemies);

    AttackHelper helper(&archer);
    helper.HandleAttack(Arrows(true));
    f.Step(1.5);

    ASSERT_EQ(f.Hits().size(), 4u);
    // Each hit keeps 60 % of the one before: 15, 15 * 0.6 = 9, 9 * 0.6 = 5.4 and 5.4 * 0.6 = 3.24.
    const float expected[] = {15.0f, 9.0f, 5.4f, 3.24f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Hits()[i].victim, enemies[i]) << "hit " << i;
        EXPECT_NEAR(f.Hits()[i].amount, expected[i], 1e-4f) << "hit " << i;
    }
    EXPECT_TRUE(f.FlyingArrows().empty()) << "the fourth hit leaves no ricochet: the arrow explodes";
}

TEST(AttackDirect, ARicochetReachesTwelveUnitsButNotTwelveAndAHalf) {
    CombatFixture f;
    Fighter& archer = f.AddFighter(CharacterType::Me, CombatFixture::Ground(0));
    Fighter& first = f.AddFighter(CharacterType::Enemy, CombatFixture::Ground(5));
    GameObject* prefab = Resources::Get().Load("prefabs/Arrow");
    ASSERT_NE(prefab, nullptr);
    struct Case {
        float distance;
        bool ricochets;
    };
    for (const Case& c : {Case{12.0f, true}, Case{12.5f, false}}) {
        SCOPED_TRACE(c.distance);
        const glm::vec3 at = CombatFixture::Ground(4.6f);
        const glm::vec3 up = glm::normalize(at);
        const glm::vec3 aside = glm::normalize(Math::ProjectOnPlane(glm::vec3(0, 1, 0), up));
        // The second enemy is offset from the arrow's own position, not from the first enemy, so
        // the case's distance is exactly the gap between the arrow and its next target at the
        // moment of impact.
        Fighter& second = f.AddFighter(CharacterType::Enemy, at + aside * c.distance);
        f.SetActiveMobs({&first, &second});
        auto list = std::make_shared<RicochetList>();
        list->emplace_back(first.GetGameObject());
        list->emplace_back(second.GetGameObject());
        GameObject* arrow = ObjectPool::Current().Spawn(*prefab, at, Math::LookRotation(glm::vec3(0, 0, 1), up));
        AttackDirect* attack = arrow->GetComponent<AttackDirect>();
        attack->InitAttack(&archer, Layers::Hero, glm::vec3(0, 0, 1), list, true, false, 50.0f);

        // The collision is reported by hand, with no step since the spawn, so the arrow is still
        // at the chosen point and the distance stays exact.
        attack->ProjectileCollided(*first.GetComponent<Collider>());
        EXPECT_EQ(attack->IsLaunched(), c.ricochets);
        if (c.ricochets) {
            EXPECT_GT(glm::dot(attack->TargetDirection(), aside), 0.99f) << "it turns toward the second enemy";
            EXPECT_NEAR(attack->HitDamage, 9.0f, 1e-4f);
        }
        // The arrow goes back to the pool and the second enemy is destroyed before the next round,
        // so the enemy at 12 units is not there when 12.5 is tried.
        ObjectPool::Current().Despawn(arrow);
        Destroy(second.GetGameObject());
        f.Step(0.1);
    }
}

// Two walls 40 units apart: an arrow crossing takes 0.8 s, so without a fresh
// life at each bounce it would expire (2 s) before the fourth contact (2.8 s).
TEST(AttackDirect, ABouncingArrowLivesAgainAtThreeWallsAndEndsAtTheFourth) {
    struct Case {
        bool bouncing;
        double aliveAt;  // still flying then (0 = not checked)
        double goneBy;
        float damageLeft;
    };
    // The contacts fall at about 0.4, 1.2, 2.0 and 2.8 s. At 2.6 s three bounces are done, which
    // leaves 15 * 0.216 = 3.24 damage, and by 3.0 s the fourth contact has ended the flight. A
    // plain arrow is gone at the first wall, within 0.5 s.
    for (const Case& c : {Case{true, 2.6, 3.0, 15.0f * 0.6f * 0.6f * 0.6f}, Case{false, 0.0, 0.5, 15.0f}}) {
        SCOPED_TRACE(c.bouncing ? "bouncing" : "plain");
        CombatFixture f;
        Fighter& archer = f.AddFighter(CharacterType::Me, CombatFixture::Ground(0));
        f.AddWall(CombatFixture::Ground(21.0f));
        f.AddWall(CombatFixture::Ground(-21.0f));
        f.Step(0.02);
        AttackHelper helper(&archer);
        helper.HandleAttack(Arrows(false, c.bouncing));
        if (c.aliveAt > 0.0) {
            f.Step(c.aliveAt);
            ASSERT_EQ(f.FlyingArrows().size(), 1u);
            EXPECT_NEAR(f.FlyingArrows()[0]->HitDamage, c.damageLeft, 1e-3f);
            // Only the length of the velocity is compared, since its direction turns at each wall.
            EXPECT_GT(glm::length(f.FlyingArrows()[0]->Body()->Velocity()), 45.0f) << "a bounce keeps the speed";
        }
        // Steps only the time that remains, so goneBy counts from the shot: 3.0 - 2.6 = 0.4 s more
        // for the bouncing arrow.
        f.Step(c.goneBy - c.aliveAt);
        EXPECT_TRUE(f.FlyingArrows().empty());
    }
}

TEST(AttackDirect, PausingMidFlightResumesAtTheSameVelocityWithTheTrail) {
    CombatFixture f;
    Fighter& archer = f.AddFighter(CharacterType::Me, CombatFixture::Ground(0));
    AttackHelper helper(&archer);
    helper.HandleAttack(Arrows());
    f.Step(0.3);
    ASSERT_EQ(f.FlyingArrows().size(), 1u);
    AttackDirect& arrow = *f.FlyingArrows()[0];
    // Velocity, position and trail length are copied before the pause, because the arrow itself is
    // what the later checks compare them with.
    const glm::vec3 velocity = arrow.Body()->Velocity();
    const glm::vec3 position = arrow.GetTransform().Position();
    const std::size_t trailPoints = arrow.TrailRenderer->PointCount();
    ASSERT_GT(trailPoints, 1u);

    GameController& game = *GameController::Instance;
    game.ChangeState(GameState::Paused, game.Level);
    // Longer than the arrow's whole life of 2 s, so an arrow that aged during the pause would be
    // gone by now.
    f.Step(3.0);
    EXPECT_LT(glm::distance(arrow.GetTransform().Position(), position), 0.05f) << "a paused arrow stands still";
    EXPECT_GE(arrow.TrailRenderer->PointCount(), trailPoints) << "the trail does not fade while paused";
    EXPECT_TRUE(arrow.IsLaunched()) << "paused time does not count toward its life";

    game.ChangeState(GameState::Playing, game.Level);
    // Checked before any further step, so the change of state itself has to bring the velocity
    // back.
    EXPECT_LT(glm::distance(arrow.Body()->Velocity(), velocity), 1e-4f);
    f.Step(0.1);
    // At 50 units per second, 0.1 s covers about 5 units, well above the 3 asked for.
    EXPECT_GT(glm::distance(arrow.GetTransform().Position(), position), 3.0f) << "it flies on";
    EXPECT_GE(arrow.TrailRenderer->PointCount(), trailPoints);
    // The arrow has now flown 0.3 + 0.1 + 2.0 = 2.4 s without the pause, which is past its life.
    f.Step(2.0);
    EXPECT_TRUE(f.FlyingArrows().empty()) << "and expires after the rest of its life";
}

// Each pattern's arrows, as directions in the model's frame (x right, z ahead).
TEST(AttackHelper, EachArrowPatternFiresAlongItsDirections) {
    // About 0.707, the x and z parts of a unit vector at 45 degrees.
    const float d = std::sqrt(0.5f);
    struct Case {
        const char* name;
        Options options;
        std::vector<glm::vec2> now;
        std::vector<glm::vec2> later;  // 0.2 s after
    };
    // Each pattern starts from the plain shot and switches on its own flags, which is why the
    // forward arrow {0, 1} appears in every case.
    auto with = [](auto set) {
        Options o = Arrows();
        set(o);
        return o;
    };
    const std::vector<Case> cases = {
        {"front", Arrows(), {{0, 1}}, {}},
        {"two front", with([](Options& o) { o.IsTwoFrontArrow = true; }), {{0, 1}, {0, 1}}, {}},
        {"diagonal", with([](Options& o) { o.IsTreeCrossArrow = true; }), {{0, 1}, {-d, d}, {d, d}}, {}},
        {"sides", with([](Options& o) { o.IsSideArrow = true; }), {{0, 1}, {-1, 0}, {1, 0}}, {}},
        {"back", with([](Options& o) { o.IsBackArrow = true; }), {{0, 1}, {0, -1}}, {}},
        {"twice front", with([](Options& o) { o.IsTwiceFrontAttack = true; }), {{0, 1}}, {{0, 1}}},
        {"two front twice",
         with([](Options& o) {
             o.IsTwoFrontArrow = true;
             o.IsTwiceFrontAttack = true;
         }),
         {{0, 1}, {0, 1}},
         {{0, 1}, {0, 1}}},
    };
    CombatFixture f;
    Fighter& archer = f.AddFighter(CharacterType::Me, CombatFixture::Ground(0));
    auto directions = [&](const std::vector<AttackDirect*>& arrows) {
        std::vector<glm::vec2> out;
        for (AttackDirect* a : arrows) out.push_back(Local(archer, a->Body()->Velocity()));
        return out;
    };
    // Compares without regard to order. A matched arrow is removed from the copy, so two equal
    // directions need two separate arrows. The tolerance of 0.05 between unit vectors is about 3
    // degrees.
    auto matches = [](std::vector<glm::vec2> got, std::vector<glm::vec2> want) {
        if (got.size() != want.size()) return false;
        for (const glm::vec2& w : want) {
            auto it =
                std::find_if(got.begin(), got.end(), [&](const glm::vec2& g) { return glm::distance(g, w) < 0.05f; });
            if (it == got.end()) return false;
            got.erase(it);
        }
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttackHelper helper(&archer);
        helper.HandleAttack(c.options);
        // Long enough for the first volley to be in flight, but short of the 0.2 s after which the
        // repeat follows.
        f.Step(0.04);
        const std::vector<AttackDirect*> first = f.FlyingArrows();
        EXPECT_TRUE(matches(directions(first), c.now));
        if (c.options.IsTwoFrontArrow && first.size() == 2) {
            const glm::vec3 apart = first[0]->GetTransform().Position() - first[1]->GetTransform().Position();
            EXPECT_NEAR(glm::length(apart), 0.6f, 0.05f) << "two parallel arrows 0.6 apart";
        }
        f.Step(0.2);
        // The second volley is whatever flies now and was not in the first list. Comparing
        // pointers works because only 0.24 s have passed, so no arrow has expired and come back
        // from the pool as a new one.
        std::vector<AttackDirect*> later;
        for (AttackDirect* a : f.FlyingArrows())
            if (std::find(first.begin(), first.end(), a) == first.end()) later.push_back(a);
        EXPECT_TRUE(matches(directions(later), c.later));
        f.Step(2.5);  // every arrow expires and goes back to the pool
        // A leftover arrow would be counted in the next pattern's first volley, so the test stops
        // here instead of going on.
        ASSERT_TRUE(f.FlyingArrows().empty());
    }
}

TEST(AttackHelper, ALobComesBackToLaunchHeightAtItsTarget) {
    struct Case {
        float distance;
        float speed;
        float upward;
    };
    CombatFixture f;
    Fighter& thrower = f.AddFighter(CharacterType::Enemy, CombatFixture::Ground(0));
    AttackHelper helper(&thrower);
    // The upward factor is 5 times the flight time, which is distance over speed: 20 / 10 = 2 s
    // gives 10, while 10 / 10 and 20 / 20 both take 1 s and give 5.
    for (const Case& c : {Case{20.0f, 10.0f, 10.0f}, Case{10.0f, 10.0f, 5.0f}, Case{20.0f, 20.0f, 5.0f}}) {
        SCOPED_TRACE(c.distance);
        GameObject* target = GameObject::Create("LobTarget");
        target->GetTransform().SetPosition(CombatFixture::Ground(0.0f) + glm::vec3(0, 0, c.distance));
        glm::vec3 gravity;
        // The call also fills in gravity, which the check below uses as the axis of the climb.
        // Nothing is launched here; only the velocity is computed.
        const glm::vec3 v = helper.CalculateProjectile(thrower.GetGameObject(), nullptr, target, c.speed, gravity);
        const glm::vec3 aim = glm::normalize(target->GetTransform().Position() - thrower.GetTransform().Position());
        EXPECT_LT(glm::distance(v, gravity * c.upward + aim * c.speed), 1e-4f);
        Destroy(target);
    }

    // Thrown for real at an archer 20 units ahead: it lands on the archer after 2 s.
    Fighter& archer = f.AddFighter(CharacterType::Me, CombatFixture::Ground(20.0f));
    thrower.TargetInfo.SetTarget(archer.GetGameObject());
    helper.CalculateAndProjectileAttack(thrower.GetGameObject(), nullptr, archer.GetGameObject(), 10.0f, 1);
    ASSERT_EQ(f.FlyingLobs().size(), 1u);
    EXPECT_EQ(f.FlyingLobs()[0]->GetGameObject()->Name(), "Attack-Projectile-Enemy");
    // The two steps bracket the landing at 20 / 10 = 2 s: no hit at 1.5 s, exactly one by 2.3 s.
    f.Step(1.5);
    EXPECT_TRUE(f.Hits().empty());
    f.Step(0.8);
    ASSERT_EQ(f.Hits().size(), 1u);
    EXPECT_EQ(f.Hits()[0].victim, &archer);
    EXPECT_FLOAT_EQ(f.Hits()[0].amount, 15.0f);
    EXPECT_TRUE(f.FlyingLobs().empty());
}

}  // namespace
}  // namespace tavrill

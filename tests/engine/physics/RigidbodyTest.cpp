/*
 * Checks how a Rigidbody turns forces, drag, constraints and kinematic moves into motion, against
 * numbers worked out by hand for the fixed step. A test creates an Engine, then the bodies, sets
 * forces or velocities, and lets time pass through FixedSteps, Step or RunFrame before it reads
 * the result. Results are read from the body, from the object's transform, or from both, and the
 * two differ only where interpolation is on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace tavrill::testing {
namespace {

// The expectations count on a step of 0.02 s, and several spell out numbers derived from it, so a
// different step breaks them.
constexpr float kStep = Engine::kFixedDeltaTime;

GameObject* MakeBall(const glm::vec3& position) {
    GameObject* ball = MakeSphere("ball", position, 0.5f);
    AddBody(ball);
    return ball;
}

TEST(RigidbodyDrag, VelocityShrinksByOneMinusDragTimesStepEachFixedStep) {
    struct Case {
        float drag;
        int steps;
        float expected;  // speed left of 10 m/s
    };
    // Each step scales the speed by 1 - drag * step, held at zero. Drag 5 gives 1 - 5 * 0.02 =
    // 0.9, so ten steps leave about 3.49 m/s; drag 60 would give -0.2 and is held at 0.
    const Case cases[] = {
        {0.0f, 5, 10.0f},
        {1.0f, 1, 10.0f * (1.0f - 0.02f)},
        {5.0f, 10, 10.0f * std::pow(0.9f, 10.0f)},
        {60.0f, 1, 0.0f},  // drag * step above one stops the body, never reverses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        Engine engine;
        Rigidbody* body = MakeBall(glm::vec3(0.0f))->GetComponent<Rigidbody>();
        body->SetDrag(c.drag);
        // The first step already applies drag to this velocity: with drag 1, one step leaves 9.8
        // m/s.
        body->AddForce(glm::vec3(10.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
        FixedSteps(engine, c.steps);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-6f);
    }
}

TEST(RigidbodyForces, EachModeChangesVelocityAsTheGameExpects) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, 4 units of input on a 2 kg body
    };
    // Force and Acceleration are scaled by the step; Force and Impulse are divided by the mass. In
    // table order that gives 0.04, 0.08, 2 and 4 m/s.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 4.0f * kStep},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Engine engine;
        GameObject* ball = MakeBall(glm::vec3(0.0f));
        Rigidbody* body = ball->GetComponent<Rigidbody>();
        body->SetMass(2.0f);
        body->AddForce(glm::vec3(0.0f, 0.0f, 4.0f), c.mode);
        FixedSteps(engine, 1);
        EXPECT_NEAR(body->Velocity().z, c.expectedSpeed, 1e-5f);
        // The step moves the body with the velocity it has just updated; using the old one would
        // leave the ball at 0.
        EXPECT_NEAR(ball->GetTransform().Position().z, c.expectedSpeed * kStep, 1e-5f);
        FixedSteps(engine, 1);  // forces last one step; the velocity stays
        EXPECT_NEAR(body->Velocity().z, c.expectedSpeed, 1e-5f);
    }
}

TEST(RigidbodyForces, BodyWithOnlyATriggerStillMovesAndCarriesIt) {
    Engine engine;
    std::vector<std::string> log;
    GameObject* zone = MakeSphere("zone", glm::vec3(0.0f), 0.5f, true);
    Rigidbody* body = AddBody(zone);
    // The rock has no body of its own; the zone's body is enough for the pair to be reported.
    MakeSphere("rock", glm::vec3(3.0f, 0.0f, 0.0f), 0.5f)->AddComponent<Recorder>(&log);
    body->AddForce(glm::vec3(50.0f, 0.0f, 0.0f), ForceMode::Acceleration);
    FixedSteps(engine, 1);
    EXPECT_NEAR(zone->GetTransform().Position().x, 50.0f * kStep * kStep, 1e-5f);
    // Replaces the 1 m/s gained above. Twenty steps of 0.2 m add 4.0 to the 0.02 already covered.
    // With both radii 0.5 the spheres overlap from x = 2 to x = 4, so the zone ends just past the
    // rock.
    body->SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    FixedSteps(engine, 20);  // passes through the rock: a trigger never stops
    EXPECT_NEAR(zone->GetTransform().Position().x, 4.02f, 1e-4f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "rock enter zone");
}

// The planet pulls every body to its centre; there is no world gravity.
class PlanetPull : public Component {
public:
    // A force lasts one step, so the pull is added anew at every fixed update. Acceleration mode
    // makes it the same for any mass. The body must not sit at the origin, where there is no
    // direction to normalize.
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        glm::vec3 down = -glm::normalize(body->Position());
        body->AddForce(down * 9.8f, ForceMode::Acceleration);
    }
};

TEST(RigidbodyPlanet, BodiesPulledToTheCentreRestOnTheGroundSphere) {
    Engine engine;
    MakeSphere("ground", glm::vec3(0.0f), 5.0f);
    GameObject* walker = GameObject::Create("walker");
    walker->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 8.0f));
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    // The height includes both caps, so the capsule reaches 1 m either way from its centre and
    // rests with that centre at 5 + 1 = 6.
    capsule->SetHeight(2.0f);
    capsule->SetDirection(CapsuleCollider::Z);  // standing on the planet's +Z side
    Rigidbody* body = AddBody(walker);
    body->SetFreezeRotation(true);
    walker->AddComponent<PlanetPull>();
    // Has no PlanetPull, so after 3 s it must still be exactly where it was put: nothing else may
    // move a body.
    Rigidbody* unpulled = MakeBall(glm::vec3(0.0f, 20.0f, 0.0f))->GetComponent<Rigidbody>();
    engine.Step(3.0);
    EXPECT_NEAR(walker->GetTransform().Position().z, 6.0f, 0.05f);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.05f);
    EXPECT_NEAR(Math::Angle(walker->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.01f);
    EXPECT_EQ(unpulled->Position(), glm::vec3(0.0f, 20.0f, 0.0f));
}

// Enemies stand on capsules centred above their feet and never turn by physics.
TEST(RigidbodyPlanet, OffCentreCapsuleOfABodyThatNeverTurnsRestsOnItsFeet) {
    Engine engine;
    MakeSphere("ground", glm::vec3(0.0f), 5.0f);
    GameObject* walker = GameObject::Create("walker");
    walker->GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, 8.0f));
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    capsule->SetDirection(CapsuleCollider::Z);
    // Shifts the shape by half its height, which puts its lower end at the object's origin. The
    // origin therefore settles at 5, on the surface, and the capsule's centre at 6.
    capsule->SetCenter(glm::vec3(0.0f, 0.0f, 1.0f));
    Rigidbody* body = AddBody(walker);
    body->SetFreezeRotation(true);
    walker->AddComponent<PlanetPull>();
    engine.Step(3.0);
    EXPECT_NEAR(walker->GetTransform().Position().z, 5.0f, 0.05f);
    // The body's position is the object's origin, not the centre of the shape.
    EXPECT_NEAR(body->Position().z, 5.0f, 0.05f);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 0.05f);
    RaycastHit hit;
    // Passes through the capsule's centre height, z = 6, and so meets its side one radius from the
    // axis, at x = 0.5. Queries must honour the shifted centre too.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(3.0f, 0.0f, 6.0f), glm::vec3(-1.0f, 0.0f, 0.0f), 10.0f, ~0u, hit));
    EXPECT_EQ(hit.Collider, capsule);
    EXPECT_NEAR(hit.Point.x, 0.5f, 0.05f);
}

TEST(RigidbodyConstraints, FrozenAxesIgnoreForcesAndTorques) {
    Engine engine;
    GameObject* ball = MakeBall(glm::vec3(0.0f));
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    body->SetConstraints(kFreezePositionY | kFreezeRotation);
    body->AddForce(glm::vec3(1.0f, 1.0f, 0.0f), ForceMode::VelocityChange);
    body->AddTorque(glm::vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
    FixedSteps(engine, 5);
    EXPECT_NEAR(ball->GetTransform().Position().x, 5 * kStep, 1e-5f);
    // Compared exactly, since a frozen axis must not drift at all.
    EXPECT_EQ(ball->GetTransform().Position().y, 0.0f);
    EXPECT_EQ(body->AngularVelocity(), glm::vec3(0.0f));
    body->SetConstraints(kFreezeNone);
    // The torque given while rotation was frozen is lost, not stored: the speed below is 5 rad/s,
    // not 10.
    body->AddTorque(glm::vec3(0.0f, 5.0f, 0.0f), ForceMode::VelocityChange);
    FixedSteps(engine, 1);
    EXPECT_NEAR(body->AngularVelocity().y, 5.0f, 1e-4f);
    // One step at 5 rad/s turns the ball 0.1 rad, about 5.7 degrees, well over the bound of one
    // degree.
    EXPECT_GT(Math::Angle(ball->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f);
}

TEST(RigidbodyInterpolation, TransformShowsThePoseBetweenTheLastTwoSteps) {
    Engine engine;
    GameObject* ball = MakeBall(glm::vec3(0.0f));
    Rigidbody* body = ball->GetComponent<Rigidbody>();
    body->SetInterpolate(true);
    body->SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
    engine.RunFrame(0.03);  // one step, half a step left over
    // The body holds the pose of the last step, 0.02, while the transform trails it. The 0.01 s
    // left over is half a step, so the transform shows the midpoint of 0 and 0.02.
    EXPECT_NEAR(body->Position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.01f, 1e-5f);
    engine.RunFrame(0.01);  // no step: the same two poses, later between them
    EXPECT_NEAR(ball->GetTransform().Position().x, 0.02f, 1e-5f);
    // Moving the transform still teleports an interpolated body.
    ball->GetTransform().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    // The velocity survives the teleport, so one step from 5 adds 1 * 0.02.
    engine.RunFrame(0.02);
    EXPECT_NEAR(body->Position().x, 5.02f, 1e-5f);
}

TEST(RigidbodyKinematic, KinematicBodyIsNotPushedButPushes) {
    Engine engine;
    GameObject* wall = MakeBox("wall", glm::vec3(0.0f), glm::vec3(1.0f));
    Rigidbody* wallBody = AddBody(wall, true);
    GameObject* ball = MakeBall(glm::vec3(-2.0f, 0.0f, 0.0f));
    Rigidbody* ballBody = ball->GetComponent<Rigidbody>();
    ballBody->SetMass(100.0f);
    ballBody->SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    // Unhindered, the ball would travel 5 m in this time and end near x = 3.
    engine.Step(0.5);
    EXPECT_EQ(wall->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_LT(ball->GetTransform().Position().x, -0.9f);
    // Moved by MovePosition, the kinematic wall shoves the heavy ball aside.
    ballBody->SetVelocity(glm::vec3(0.0f));
    glm::vec3 ballBefore = ball->GetTransform().Position();
    for (int i = 1; i <= 25; ++i) {
        // The target is absolute and moves 0.04 m per step, which is 2 m/s, reaching -1 after 25
        // steps.
        wallBody->MovePosition(glm::vec3(-0.04f * i, 0.0f, 0.0f));
        FixedSteps(engine, 1);
    }
    EXPECT_NEAR(wall->GetTransform().Position().x, -1.0f, 1e-5f);
    EXPECT_NEAR(wallBody->Position().x, -1.0f, 1e-5f);
    EXPECT_LT(ball->GetTransform().Position().x, ballBefore.x - 0.5f);
}

}  // namespace
}  // namespace tavrill::testing

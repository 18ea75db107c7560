/*
 * Checks what physics reports when a moving body meets a fixed collider, and that the body is
 * stopped there. Each test builds a small scene, gives a body a velocity, steps the engine and
 * reads the events its Recorders wrote.
 */
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/physics/Physics.h"

namespace tavrill::testing {
namespace {

// The ground's top is at y = 0.5 and the ball's underside at 1.0, so at 3 units a second they meet
// after about 0.17 of the 0.5 seconds. Each side gets the same contact seen from itself, with
// normal and velocity reversed.
TEST(CollisionEnter, BothObjectsHearItOnceWithThePointNormalAndRelativeVelocity) {
    Engine engine;
    std::vector<std::string> log;
    GameObject* ground = MakeBox("ground", glm::vec3(0.0f), glm::vec3(10.0f, 1.0f, 10.0f));
    auto* groundRecorder = ground->AddComponent<Recorder>(&log);
    GameObject* ball = MakeSphere("ball", glm::vec3(0.0f, 1.5f, 0.0f), 0.5f);
    Rigidbody* body = AddBody(ball);
    body->SetVelocity(glm::vec3(0.0f, -3.0f, 0.0f));
    auto* ballRecorder = ball->AddComponent<Recorder>(&log);
    engine.Step(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"ground collision ball", "ball collision ground"}));
    ASSERT_EQ(ballRecorder->collisions.size(), 1u);
    ASSERT_EQ(groundRecorder->collisions.size(), 1u);
    const Collision& onBall = ballRecorder->collisions[0];
    const Collision& onGround = groundRecorder->collisions[0];
    EXPECT_EQ(onBall.Other, ground->GetComponent<Collider>());
    EXPECT_EQ(onGround.OtherRigidbody(), body);
    EXPECT_NEAR(onBall.Point.y, 0.5f, 0.05f);
    EXPECT_NEAR(onBall.Normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
    EXPECT_NEAR(onGround.Normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(onBall.RelativeVelocity.y, -3.0f, 1e-3f);
    EXPECT_NEAR(onGround.RelativeVelocity.y, 3.0f, 1e-3f);
    EXPECT_GT(ball->GetTransform().Position().y, 0.95f);  // stopped on top, not through
}

TEST(CollisionEnter, FastSmallBodyWithContinuousCollisionStopsAtAMeshWall) {
    Engine engine;
    GameObject* wall = GameObject::Create("wall");
    wall->AddComponent<MeshCollider>()->SetMesh(
        {{-5.0f, -5.0f, 0.0f}, {5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {-5.0f, 5.0f, 0.0f}}, {0, 1, 2, 0, 2, 3});
    std::vector<std::string> log;
    GameObject* arrow = MakeSphere("arrow", glm::vec3(0.0f, 0.0f, -3.0f), 0.05f);
    Rigidbody* body = AddBody(arrow);
    body->SetContinuous(true);
    body->SetVelocity(glm::vec3(0.0f, 0.0f, 100.0f));  // two metres a step
    arrow->AddComponent<Recorder>(&log);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0.0f, 0.0f, -3.0f), glm::vec3(0, 0, 1), 10.0f, Physics::kAllLayers, hit));
    engine.Step(0.2);
    EXPECT_LT(arrow->GetTransform().Position().z, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"arrow collision wall"}));
}

}  // namespace
}  // namespace tavrill::testing

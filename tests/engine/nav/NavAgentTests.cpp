/*
 * Walks an agent over generated ground in fixed 1/60 s frames and checks its speed, position and
 * path state. A test lays the ground first, then spawns the agent, sets a destination and calls
 * SearchPath; the answer arrives only when a later frame runs, so nothing about the path can be
 * read before that. Movement is then observed through the agent's transform, either applied by the
 * agent itself or, with CanMove off, by the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "tests/engine/nav/NavTestMeshes.h"

namespace tavrill {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class NavAgentTest : public testing::Test {
protected:
    // ASSERT_TRUE leaves only this function, not the calling test; after a failed build _graph
    // keeps its -1. NodeUnder reads that slot, so this has to run first.
    void Ground(const NavTestMeshes::Mesh& mesh) {
        NavGraph graph;
        ASSERT_TRUE(graph.Build(mesh.Source()).Ok());
        _graph = nav.AddGraph(std::move(graph));
    }
    NavAgent* Spawn(glm::vec3 at) {
        GameObject* object = GameObject::Create("Walker");
        object->GetTransform().SetPosition(at);
        NavAgent* agent = object->AddComponent<NavAgent>();
        engine.RunFrame(kFrame);  // Start
        return agent;
    }
    // Snaps p to the closest ground point; `distance` receives the gap between the two, which is 0
    // for a point lying exactly on a triangle.
    const NavNode& NodeUnder(const glm::vec3& p, float& distance) {
        glm::vec3 point;
        int node = nav.Graph(_graph)->ClosestNode(p, point);
        distance = glm::distance(point, p);
        return nav.Graph(_graph)->Node(node);
    }

    // Must stay declared before `nav`, whose initialiser fetches the service from it.
    Engine engine;
    NavService& nav = engine.Service<NavService>();
    int _graph = -1;
};

TEST_F(NavAgentTest, ReachesItsDestinationAndSlowsDownBeforeIt) {
    // The block covers x 8 to 12 and z 0 to 14, right across the straight line from (2, 0, 5) to
    // (18, 0, 5), so the only way leads round its far side at z = 14.
    Ground(NavTestMeshes::FlatGrid(20, 20, 1.0f, [](int x, int z) { return x >= 8 && x < 12 && z < 14; }));
    NavAgent* agent = Spawn(glm::vec3(2, 0, 5));
    agent->MaxSpeed = 4.0f;
    agent->MaxAcceleration = 8.0f;
    agent->SlowdownDistance = 2.0f;
    agent->EndReachedDistance = 0.2f;
    const glm::vec3 goal(18, 0, 5);
    agent->SetDestination(goal);
    agent->SearchPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(agent->PathPending());
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));

    engine.RunFrame(kFrame);
    ASSERT_TRUE(agent->HasPath());
    float lastSpeed = agent->Speed(), lastRemaining = agent->RemainingDistance();
    bool slowedInside = false;
    // The cap of 1800 frames is 30 s, ample for a walk of at least 6.4 s at 4 m/s, and ends the
    // loop if the agent gets stuck.
    for (int frame = 0; frame < 30 * 60 && !agent->ReachedEndOfPath(); ++frame) {
        engine.RunFrame(kFrame);
        glm::vec3 p = agent->GetTransform().Position();
        // The shortest way touches the corners at z = 14, so the forbidden box is drawn in by 1 cm
        // to let the agent graze the block.
        ASSERT_FALSE(p.x > 8.01f && p.x < 11.99f && p.z < 13.99f) << "walked into the block at frame " << frame;
        float speed = agent->Speed(), remaining = agent->RemainingDistance();
        EXPECT_LE(speed, agent->MaxSpeed + 1e-4f);
        // With 8 m/s² and 1/60 s the speed may change by about 0.133 m/s a frame, braking
        // included.
        EXPECT_LE(std::abs(speed - lastSpeed), agent->MaxAcceleration * kFrame + 1e-4f);
        EXPECT_LT(remaining, lastRemaining + 1e-4f);
        if (lastRemaining < agent->SlowdownDistance) {  // the speed was chosen from there
            EXPECT_LT(speed, agent->MaxSpeed);
            EXPECT_LE(speed, lastSpeed + 1e-5f);
            slowedInside = true;
        }
        lastSpeed = speed;
        lastRemaining = remaining;
    }
    EXPECT_TRUE(agent->ReachedEndOfPath());
    // Without this the checks on braking could pass by never having run.
    EXPECT_TRUE(slowedInside);
    EXPECT_LE(glm::distance(agent->GetTransform().Position(), goal), agent->EndReachedDistance + 1e-4f);
    // The walk went round the block: about as long as the shortest way (25.6 m).
    EXPECT_GT(engine.Now(), 25.6 / 4.0);
}

TEST_F(NavAgentTest, OnlyTheLatestSearchCountsAndStalenessIsReported) {
    Ground(NavTestMeshes::FlatGrid(10, 10, 1.0f));
    NavAgent* agent = Spawn(glm::vec3(1, 0, 1));
    agent->SetDestination(glm::vec3(8, 0, 1));
    agent->SearchPath();
    agent->SetDestination(glm::vec3(1, 0, 8));
    agent->SearchPath();
    EXPECT_EQ(nav.QueuedCount(), 1);

    // The junk point shows that a stale answer also clears what the caller's buffer held.
    std::vector<glm::vec3> buffer{glm::vec3(99.0f)};
    bool stale = false;
    agent->GetRemainingPath(buffer, stale);
    EXPECT_TRUE(stale);
    EXPECT_TRUE(buffer.empty());

    // Standing still keeps the distance at exactly 7 m, from z = 1 to z = 8. The dropped goal (8,
    // 0, 1) is 7 m away too, so it is the last path point that tells the two searches apart.
    agent->CanMove = false;
    engine.RunFrame(kFrame);
    agent->GetRemainingPath(buffer, stale);
    EXPECT_FALSE(stale);
    ASSERT_GE(buffer.size(), 2u);
    EXPECT_EQ(buffer.front(), agent->GetTransform().Position());
    EXPECT_NEAR(glm::distance(buffer.back(), glm::vec3(1, 0, 8)), 0.0f, 1e-5f);
    EXPECT_NEAR(agent->RemainingDistance(), 7.0f, 1e-4f);

    // A new destination alone makes the path stale, before any new search is asked for.
    agent->SetDestination(glm::vec3(5, 0, 5));
    agent->GetRemainingPath(buffer, stale);
    EXPECT_TRUE(stale);
}

TEST_F(NavAgentTest, WithoutCanMoveTheOwnerAppliesTheMovement) {
    Ground(NavTestMeshes::FlatGrid(10, 10, 1.0f));
    NavAgent* agent = Spawn(glm::vec3(1, 0, 1));
    agent->CanMove = false;
    agent->MaxAcceleration = 0.0f;  // full speed at once
    agent->MaxSpeed = 3.0f;
    agent->SetDestination(glm::vec3(8, 0, 1));
    agent->SearchPath();
    engine.StepFrames(10);
    Transform& transform = agent->GetTransform();
    EXPECT_EQ(transform.Position(), glm::vec3(1, 0, 1));

    glm::vec3 next;
    glm::quat rotation;
    // Only proposes a pose: 3 m/s for 0.1 s leads from x = 1 to x = 1.3, with local +Z turned
    // towards +X and up unchanged. The transform stays put until FinalizeMovement, after which 7 -
    // 0.3 = 6.7 m remain.
    agent->MovementUpdate(0.1f, next, rotation);
    EXPECT_EQ(transform.Position(), glm::vec3(1, 0, 1));
    EXPECT_NEAR(glm::distance(next, glm::vec3(1.3f, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(rotation * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(rotation * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);

    agent->FinalizeMovement(next, rotation);
    EXPECT_EQ(transform.Position(), next);
    EXPECT_NEAR(agent->RemainingDistance(), 6.7f, 1e-4f);
    EXPECT_NEAR(agent->Velocity().x, 3.0f, 1e-3f);
}

TEST_F(NavAgentTest, StaysOnAndUprightOnASphere) {
    const float radius = 25.0f;
    Ground(NavTestMeshes::Sphere(radius, 4));
    NavAgent* agent = Spawn(glm::vec3(0, radius, 0));
    agent->MaxSpeed = 6.0f;
    // About 100 degrees from the start at the top, so the walk of some 43 m passes below the
    // equator, where world up would no longer do as the agent's up.
    agent->SetDestination(glm::normalize(glm::vec3(1, -0.2f, 0.6f)) * radius);
    agent->SearchPath();
    engine.RunFrame(kFrame);
    ASSERT_TRUE(agent->HasPath());
    glm::vec3 last = agent->GetTransform().Position();
    int frames = 0;
    for (; frames < 60 * 30 && !agent->ReachedEndOfPath(); ++frames) {
        engine.RunFrame(kFrame);
        const Transform& t = agent->GetTransform();
        float offGround = 0.0f;
        const NavNode& node = NodeUnder(t.Position(), offGround);
        ASSERT_LT(offGround, 1e-3f) << "frame " << frames;
        // Up is compared with the normal of the flat triangle underfoot, not with the direction
        // from the sphere's centre.
        EXPECT_GT(glm::dot(t.Rotation() * glm::vec3(0, 1, 0), node.Normal), 0.9999f);
        glm::vec3 moved = t.Position() - last;
        // Forward follows the travel; a frame's step may round a bend of the path.
        if (glm::length(moved) > 1e-3f) {
            EXPECT_GT(glm::dot(t.Rotation() * glm::vec3(0, 0, 1), glm::normalize(moved)), 0.9f);
        }
        last = t.Position();
    }
    EXPECT_TRUE(agent->ReachedEndOfPath());
    // Guards against an agent that reports its arrival almost at once, which would leave the loop
    // with little to check.
    EXPECT_GT(frames, 60);
}

}  // namespace
}  // namespace tavrill

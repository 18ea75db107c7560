#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavService.h"
#include "tests/engine/nav/NavTestMeshes.h"

namespace tavrill {
namespace {

using NavTestMeshes::Mesh;

// 20 x 20 m ground with a 4 x 14 m block rising from the near edge.
bool Wall(int x, int z) { return x >= 8 && x < 12 && z < 14; }
bool InWall(const glm::vec3& p) { return p.x > 8.001f && p.x < 11.999f && p.z < 13.999f; }

class NavPathTest : public testing::Test {
protected:
    // The shape tests want the best corridor; the default weight trades a few
    // percent of length for speed, which bench/nav measures.
    void SetUp() override { nav.DefaultOptions().HeuristicWeight = 1.0f; }

    int Add(const Mesh& mesh, glm::vec3 position = glm::vec3(0.0f)) {
        NavMeshSource source = mesh.Source();
        source.Position = position;
        NavGraph graph;
        EXPECT_TRUE(graph.Build(source).Ok());
        return nav.AddGraph(std::move(graph));
    }
    NavPath Find(glm::vec3 start, glm::vec3 goal, bool split = false, std::uint32_t mask = kAllNavGraphs, int cap = 0) {
        NavPath path;
        (void)nav.FindPath(NavQuery{start, goal, mask, split, cap}, path);
        return path;
    }
    float DistanceToGround(int graph, const glm::vec3& p) {
        glm::vec3 point;
        EXPECT_GE(nav.Graph(graph)->ClosestNode(p, point), 0);
        return glm::distance(point, p);
    }

    Engine engine;
    NavService& nav = engine.Service<NavService>();
};

TEST_F(NavPathTest, GoesAroundAnObstacleOnTheShortestLine) {
    int graph = Add(NavTestMeshes::FlatGrid(20, 20, 1.0f, Wall));
    const glm::vec3 start(2, 0, 5), goal(18, 0, 5);
    const float shortest = 2.0f * std::sqrt(6.0f * 6.0f + 9.0f * 9.0f) + 4.0f;  // over both far corners
    for (bool split : {false, true}) {
        SCOPED_TRACE(split ? "split at portals" : "corners only");
        NavPath path = Find(start, goal, split);
        ASSERT_EQ(path.Status, NavPathStatus::Complete);
        EXPECT_EQ(path.Graph, graph);
        EXPECT_EQ(path.Points.front(), start);
        EXPECT_EQ(path.Points.back(), goal);
        // Never through the block; the corridor may bend a little more than the taut line.
        EXPECT_GT(path.Length(), shortest - 1e-3f);
        EXPECT_LT(path.Length(), 1.02f * shortest);
        EXPECT_LT(path.Length(), NavTestMeshes::CentreToCentreLength(*nav.Graph(graph), path.Nodes, start, goal));
        for (std::size_t i = 1; i < path.Points.size(); ++i)
            EXPECT_FALSE(InWall(0.5f * (path.Points[i - 1] + path.Points[i]))) << "segment " << i;
        auto bendsAt = [&](glm::vec3 corner) {
            return std::any_of(path.Points.begin(), path.Points.end(),
                               [&](const glm::vec3& p) { return glm::distance(p, corner) < 1e-5f; });
        };
        EXPECT_TRUE(bendsAt(glm::vec3(8, 0, 14)));
        EXPECT_TRUE(bendsAt(glm::vec3(12, 0, 14)));
        if (split) {
            EXPECT_GT(path.Points.size(), path.Nodes.size() / 2);
        }
    }
}

TEST_F(NavPathTest, FollowsTheSurfaceOfASphericalPatch) {
    const float radius = 25.0f;
    Mesh mesh = NavTestMeshes::Sphere(radius, 4, 70.0f);
    int graph = Add(mesh);
    const glm::vec3 start = glm::normalize(glm::vec3(1, 1.2f, 0.2f)) * radius;
    const glm::vec3 goal = glm::normalize(glm::vec3(-1, 1.1f, -0.4f)) * radius;
    const float arc = radius * std::acos(glm::dot(glm::normalize(start), glm::normalize(goal)));

    NavPath split = Find(start, goal, true);
    ASSERT_EQ(split.Status, NavPathStatus::Complete);
    for (std::size_t i = 0; i < split.Points.size(); ++i) {
        EXPECT_LT(DistanceToGround(graph, split.Points[i]), 1e-3f) << "point " << i;
        // Consecutive points share a triangle, so the segment between them is on the ground too.
        if (i > 0) {
            EXPECT_LT(DistanceToGround(graph, 0.5f * (split.Points[i - 1] + split.Points[i])), 1e-3f);
        }
    }
    const float length = split.Length();
    EXPECT_LT(length, NavTestMeshes::CentreToCentreLength(*nav.Graph(graph), split.Nodes, split.Points.front(),
                                                          split.Points.back()));
    EXPECT_GT(length, 0.98f * arc);
    EXPECT_LT(length, 1.005f * arc);

    // Without splitting, the bends are mesh vertices and the chords skip under the ground.
    NavPath corners = Find(start, goal, false);
    ASSERT_EQ(corners.Status, NavPathStatus::Complete);
    EXPECT_LT(corners.Points.size(), split.Points.size());
    for (std::size_t i = 1; i + 1 < corners.Points.size(); ++i) {
        float nearestVertex = 1e9f;
        for (const glm::vec3& v : nav.Graph(graph)->Vertices())
            nearestVertex = std::min(nearestVertex, glm::distance(v, corners.Points[i]));
        EXPECT_LT(nearestVertex, 1e-4f);
    }
}

// The nodes of a path are a chain of neighbours from the start's triangle to
// the goal's, its points lie on them in order, and split points two by two
// share a triangle, on flat ground with walls, in the open, over a crease and
// on a planet. In the open the path is the straight line; over the crease it
// is never shorter than the straight line of the sheet laid flat (it stays
// on the ground) and within 1% of it (the regions' entry costs are taken in
// space, which cuts under the crease).
TEST_F(NavPathTest, PathsRunThroughAChainOfNeighbouringNodes) {
    auto walls = [](int x, int z) { return (x > 5 && x < 9 && z < 20) || (x > 15 && x < 25 && z > 10 && z < 14); };
    struct Case {
        const char* name;
        Mesh mesh;
        float slack;  // how much longer than the flat straight line; negative: not compared
    } cases[] = {{"walls", NavTestMeshes::FlatGrid(30, 30, 1.0f, walls), -1.0f},
                 {"open", NavTestMeshes::FlatGrid(30, 30, 1.0f), 0.0f},
                 {"crease", NavTestMeshes::Folded(30, 40.0f), 0.01f},
                 {"planet", NavTestMeshes::Sphere(25.0f, 3), -1.0f}};
    Random::InitState(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int g = 0; g < nav.GraphSlots(); ++g) nav.RemoveGraph(g);
        const NavGraph& graph = *nav.Graph(Add(c.mesh));
        auto on = [&](int node, const glm::vec3& p) {
            return glm::distance(graph.ClosestPointOnNode(node, p), p) < 1e-3f;
        };
        for (int q = 0; q < 60; ++q) {
            glm::vec3 start = graph.RandomPointOnSurface(Random::Range(0, graph.NodeCount()));
            glm::vec3 goal = graph.RandomPointOnSurface(Random::Range(0, graph.NodeCount()));
            for (bool split : {false, true}) {
                NavPath path = Find(start, goal, split);
                ASSERT_EQ(path.Status, NavPathStatus::Complete) << "query " << q;
                ASSERT_FALSE(path.Nodes.empty());
                EXPECT_TRUE(on(path.Nodes.front(), start) && on(path.Nodes.back(), goal)) << "query " << q;
                for (std::size_t i = 1; i < path.Nodes.size(); ++i)
                    ASSERT_GE(graph.LinkSlot(path.Nodes[i - 1], path.Nodes[i]), 0) << "query " << q << " node " << i;
                std::size_t k = 0;
                for (const glm::vec3& p : path.Points) {
                    while (k < path.Nodes.size() && !on(path.Nodes[k], p)) ++k;
                    ASSERT_LT(k, path.Nodes.size()) << "query " << q << ": a point off the corridor or out of order";
                }
                if (split) {
                    for (std::size_t i = 1; i < path.Points.size(); ++i)
                        EXPECT_TRUE(
                            std::any_of(path.Nodes.begin(), path.Nodes.end(),
                                        [&](int n) { return on(n, path.Points[i - 1]) && on(n, path.Points[i]); }))
                            << "query " << q << " segment " << i;
                }
                if (c.slack >= 0.0f && split) {  // without splitting, the path cuts under the crease
                    float flat = glm::distance(NavTestMeshes::Unfolded(30, start), NavTestMeshes::Unfolded(30, goal));
                    EXPECT_GT(path.Length(), flat - 1e-3f) << "query " << q;
                    EXPECT_LT(path.Length(), (1.0f + c.slack) * flat + 1e-3f) << "query " << q;
                }
            }
        }
    }
}

TEST_F(NavPathTest, ExpansionCapAndUnreachableGoalsGivePartialPaths) {
    // Two islands: a blocked column splits the ground at x = 20.
    int graph = Add(NavTestMeshes::FlatGrid(40, 40, 1.0f, [](int x, int) { return x == 20; }));
    const glm::vec3 start(2, 0, 20);

    NavPath capped = Find(start, glm::vec3(18, 0, 38), false, kAllNavGraphs, 25);
    ASSERT_EQ(capped.Status, NavPathStatus::Partial);
    EXPECT_LE(capped.ExpandedNodes, 25);
    EXPECT_EQ(capped.Points.front(), start);
    EXPECT_LT(glm::distance(capped.Points.back(), glm::vec3(18, 0, 38)), glm::distance(start, glm::vec3(18, 0, 38)));
    EXPECT_LT(glm::distance(capped.Points.back(),
                            nav.Graph(graph)->ClosestPointOnNode(capped.Nodes.back(), glm::vec3(18, 0, 38))),
              1e-5f);

    NavPath cut = Find(start, glm::vec3(30, 0, 20));
    ASSERT_EQ(cut.Status, NavPathStatus::Partial);
    EXPECT_EQ(cut.ExpandedNodes, 20 * 40 * 2);  // the whole island, then it gives up
    EXPECT_NEAR(cut.Points.back().x, 20.0f, 1e-4f);
    EXPECT_NEAR(cut.Points.back().z, 20.0f, 0.5f);
}

TEST_F(NavPathTest, OffMeshGoalsEndOnTheNearestGround) {
    Add(NavTestMeshes::FlatGrid(20, 20, 1.0f, Wall));
    struct Case {
        glm::vec3 goal, end;
    } cases[] = {
        {{9, 0, 5}, {8, 0, 5}},            // inside the block, nearer its left face
        {{10.5f, 0, 13}, {10.5f, 0, 14}},  // inside the block, nearer its far face
        {{25, 0, 30}, {20, 0, 20}},        // beyond a corner of the ground
        {{5, 7, 5}, {5, 0, 5}},            // above the ground
    };
    for (const Case& c : cases) {
        NavPath path = Find(glm::vec3(2, 0, 2), c.goal);
        ASSERT_EQ(path.Status, NavPathStatus::Complete);
        EXPECT_NEAR(glm::distance(path.Points.back(), c.end), 0.0f, 1e-4f)
            << c.goal.x << "," << c.goal.y << "," << c.goal.z;
    }
}

TEST_F(NavPathTest, GraphMaskKeepsASearchOnItsGraph) {
    int arena = Add(NavTestMeshes::FlatGrid(10, 10, 1.0f));
    int dungeon = Add(NavTestMeshes::FlatGrid(10, 10, 1.0f), glm::vec3(100, 0, 0));
    ASSERT_NE(arena, dungeon);

    NavPath near = Find(glm::vec3(5, 0, 5), glm::vec3(8, 0, 8), false, 1u << dungeon);
    ASSERT_EQ(near.Status, NavPathStatus::Complete);
    EXPECT_EQ(near.Graph, dungeon);
    for (const glm::vec3& p : near.Points) EXPECT_GE(p.x, 100.0f);

    // The goal's graph does not matter: the search stays where it starts.
    NavPath across = Find(glm::vec3(5, 0, 5), glm::vec3(105, 0, 5));
    EXPECT_EQ(across.Graph, arena);
    EXPECT_NEAR(across.Points.back().x, 10.0f, 1e-5f);

    NavPath none = Find(glm::vec3(5, 0, 5), glm::vec3(8, 0, 8), false, 0u);
    EXPECT_EQ(none.Status, NavPathStatus::Failed);
    EXPECT_TRUE(none.Points.empty());

    nav.RemoveGraph(dungeon);
    EXPECT_EQ(Find(glm::vec3(5, 0, 5), glm::vec3(8, 0, 8), false, 1u << dungeon).Status, NavPathStatus::Failed);
}

TEST_F(NavPathTest, QueuedSearchesAnswerAtTheNextFrameStart) {
    Add(NavTestMeshes::FlatGrid(10, 10, 1.0f));
    std::vector<int> answered;
    nav.QueuePath(NavQuery{{1, 0, 1}, {8, 0, 8}}, [&](const NavPath& p) {
        EXPECT_TRUE(p.Found());
        answered.push_back(1);
        // Queued from inside a callback: waits for the frame after.
        nav.QueuePath(NavQuery{{1, 0, 1}, {2, 0, 2}}, [&](const NavPath&) { answered.push_back(3); });
    });
    NavRequestId cancelled =
        nav.QueuePath(NavQuery{{1, 0, 1}, {8, 0, 8}}, [&](const NavPath&) { answered.push_back(2); });
    nav.CancelPath(cancelled);
    EXPECT_TRUE(answered.empty());
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(answered, std::vector<int>{1});
    engine.RunFrame(1.0 / 60.0);
    EXPECT_EQ(answered, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace tavrill

#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGraph.h"
#include "tests/engine/nav/NavTestMeshes.h"

namespace tavrill {
namespace {

int LinkCount(const NavGraph& graph) {
    int links = 0;
    for (const NavNode& node : graph.Nodes())
        for (int n : node.Neighbours) links += n >= 0;
    return links;
}

TEST(NavGraph, WeldsGridIntoNeighboursAcrossSharedEdges) {
    auto mesh = NavTestMeshes::FlatGrid(4, 3, 1.0f);
    NavGraph graph;
    NavBuildReport report = graph.Build(mesh.Source());
    ASSERT_TRUE(report.Ok());
    EXPECT_EQ(graph.NodeCount(), 24);
    EXPECT_EQ(graph.Vertices().size(), 20u);
    // 12 diagonals, 9 edges between columns, 8 between rows; each seen from both sides.
    EXPECT_EQ(LinkCount(graph), 2 * 29);
    for (int n = 0; n < graph.NodeCount(); ++n) {
        const NavNode& node = graph.Node(n);
        EXPECT_NEAR(node.Normal.y, 1.0f, 1e-6f);
        EXPECT_NEAR(node.Area, 0.5f, 1e-6f);
        for (int k = 0; k < 3; ++k)
            if (int other = node.Neighbours[k]; other >= 0) {
                EXPECT_EQ(graph.Node(other).Neighbours[graph.LinkSlot(other, n)], n);
            }
    }
}

TEST(NavGraph, WeldToleranceAndTransformApplyInWorldSpace) {
    // Two triangles whose shared edge is off by `gap` local units.
    struct Case {
        float gap, scale, tolerance;
        bool linked;
    } cases[] = {{0.0004f, 1.0f, 1e-3f, true},
                 {0.004f, 1.0f, 1e-3f, false},
                 {0.0004f, 4.0f, 1e-3f, false},
                 {0.004f, 1.0f, 1e-2f, true}};
    for (const Case& c : cases) {
        std::vector<glm::vec3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {c.gap, 0, 0}, {0, 0, 1 + c.gap}, {1, 0, 1}};
        std::vector<std::uint32_t> i = {0, 1, 2, 4, 5, 3};
        NavMeshSource source{v, i};
        source.Scale = glm::vec3(c.scale);
        source.WeldTolerance = c.tolerance;
        source.Position = glm::vec3(10, 0, 0);
        source.Rotation = Math::AngleAxis(90.0f, glm::vec3(0, 0, 1));
        NavGraph graph;
        ASSERT_TRUE(graph.Build(source).Ok());
        EXPECT_EQ(LinkCount(graph), c.linked ? 2 : 0) << "gap " << c.gap << " scale " << c.scale;
        // Rotated a quarter turn about Z: the ground faces -X and starts at x = 10.
        EXPECT_NEAR(graph.Node(0).Normal.x, -1.0f, 1e-5f);
        EXPECT_NEAR(graph.Corner(0, 0).x, 10.0f, 1e-5f);
        EXPECT_NEAR(graph.Corner(0, 2).y, c.scale, 1e-5f);
    }
}

TEST(NavGraph, SkipsBadTrianglesAndCutsNonManifoldEdges) {
    std::vector<glm::vec3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {2, 0, 2}};
    std::vector<std::uint32_t> i = {
        0, 1, 2,  // kept
        1, 0, 3,  // kept
        0, 1, 4,  // a third triangle on edge 0-1: the edge connects nothing
        0, 2, 9,  // index out of range
        0, 0, 5,  // no area
        2, 1, 5,  // kept, shares edge 1-2 with the first
    };
    NavGraph graph;
    NavBuildReport report = graph.Build(NavMeshSource{v, i});
    EXPECT_EQ(report.Nodes, 4);
    EXPECT_EQ(report.SkippedTriangles, 2);
    EXPECT_EQ(report.NonManifoldEdges, 1);
    EXPECT_EQ(LinkCount(graph), 2);  // only the first and the last, across 1-2

    NavGraph empty;
    EXPECT_FALSE(empty.Build(NavMeshSource{v, {}}).Ok());
    glm::vec3 point;
    EXPECT_EQ(empty.ClosestNode(glm::vec3(0), point), -1);
}

TEST(NavGraph, ClosestNodeAgreesWithCheckingEveryTriangle) {
    auto mesh = NavTestMeshes::Sphere(25.0f, 3);
    NavGraph graph;
    ASSERT_TRUE(graph.Build(mesh.Source()).Ok());
    Random::InitState(7);
    for (int q = 0; q < 400; ++q) {
        // Near the surface, deep inside and far outside the grid.
        float reach = q % 4 == 0 ? 80.0f : 30.0f;
        glm::vec3 p = Random::InsideUnitSphere() * reach;
        float best = std::numeric_limits<float>::max();
        for (int n = 0; n < graph.NodeCount(); ++n)
            best = std::min(best, glm::distance(p, graph.ClosestPointOnNode(n, p)));
        glm::vec3 point;
        int node = graph.ClosestNode(p, point);
        ASSERT_GE(node, 0);
        EXPECT_NEAR(glm::distance(p, point), best, 1e-4f) << "query " << q;
        EXPECT_NEAR(glm::distance(point, graph.ClosestPointOnNode(node, p)), 0.0f, 1e-5f);
    }
}

TEST(NavGraph, RandomPointsLieOnTheirNodeAndCoverItEvenly) {
    auto mesh = NavTestMeshes::Sphere(25.0f, 2);
    NavGraph graph;
    ASSERT_TRUE(graph.Build(mesh.Source()).Ok());
    Random::InitState(11);
    for (int n = 0; n < graph.NodeCount(); n += 17) {
        const NavNode& node = graph.Node(n);
        glm::vec3 sum(0.0f);
        const int samples = 2000;
        for (int s = 0; s < samples; ++s) {
            glm::vec3 p = graph.RandomPointOnSurface(n);
            ASSERT_LT(glm::distance(p, graph.ClosestPointOnNode(n, p)), 1e-4f);
            sum += p;
        }
        // An even spread averages to the centroid; folding mistakes pull it to a corner.
        EXPECT_LT(glm::distance(sum / float(samples), node.Centroid), 0.05f * std::sqrt(node.Area));
    }
}

}  // namespace
}  // namespace tavrill

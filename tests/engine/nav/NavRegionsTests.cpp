/*
 * Builds navigation graphs over flat, creased and curved ground and checks the regions that each
 * graph groups its triangles into. The first test walks from regions to their triangles and
 * portals and back, so that the lookups have to agree in both directions. The others limit how
 * many regions a ground may need and check the core, a ball that no triangle enters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/nav/NavGraph.h"
#include "tests/engine/nav/NavTestMeshes.h"

namespace tavrill {
namespace {

using NavTestMeshes::Mesh;

// Two separate blocks one cell wide, at z 3 to 8, with ground on every side, so regions have to
// form around holes.
bool Pillars(int x, int z) { return (x == 5 || x == 12) && z > 2 && z < 9; }

struct Ground {
    std::string name;
    Mesh mesh;
};

// The sphere is closed, while the cap keeps only the part within 70 degrees of +Y and so has an
// open rim.
std::vector<Ground> Grounds() {
    return {{"pillars", NavTestMeshes::FlatGrid(18, 12, 1.0f, Pillars)},
            {"folded", NavTestMeshes::Folded(12, 30.0f)},
            {"sphere", NavTestMeshes::Sphere(25.0f, 3)},
            {"cap", NavTestMeshes::Sphere(25.0f, 3, 70.0f)}};
}

TEST(NavRegions, SplitTheGroundIntoFlatConvexRegionsJoinedByPortals) {
    for (const Ground& ground : Grounds()) {
        SCOPED_TRACE(ground.name);
        NavGraph graph;
        ASSERT_TRUE(graph.Build(ground.mesh.Source()).Ok());
        const NavRegions& regions = graph.Regions();
        // Each listed triangle must map back to its region, so triangles cannot be shared; the sum
        // matching the node count then shows that none is left out.
        int covered = 0;
        for (int r = 0; r < regions.Count(); ++r) {
            const NavRegions::Region& region = regions.At(r);
            EXPECT_LE(region.TriangleCount, std::uint32_t(NavRegions::kMaxTriangles));
            covered += static_cast<int>(region.TriangleCount);
            for (std::int32_t t : regions.Triangles(r)) {
                ASSERT_EQ(regions.RegionOf(t), r);
                EXPECT_GT(glm::dot(graph.Node(t).Normal, region.Normal), 0.9999f);
                // Convex: every corner of the region lies inside each of its border edges.
                for (int k = 0; k < 3; ++k) {
                    int across = graph.Node(t).Neighbours[k];
                    // Edges between two triangles of the same region are interior and say nothing
                    // about its outline; ground borders, with a negative neighbour, do count.
                    if (across >= 0 && regions.RegionOf(across) == r) continue;
                    glm::vec3 a = graph.Corner(t, k), b = graph.Corner(t, (k + 1) % 3);
                    for (std::int32_t u : regions.Triangles(r))
                        for (int m = 0; m < 3; ++m)
                            EXPECT_GE(glm::dot(glm::cross(b - a, graph.Corner(u, m) - a), region.Normal), -1e-4f);
                }
            }
            for (std::uint32_t p = region.FirstPortal; p < region.FirstPortal + region.PortalCount; ++p) {
                const NavRegions::Portal& portal = regions.PortalAt(int(p));
                EXPECT_EQ(portal.Owner, r);
                // The neighbour has the same portal, seen the other way round.
                const NavRegions::Region& other = regions.At(portal.Neighbour);
                bool mirrored = false;
                // Ends are compared exactly, so both sides must store identical coordinates,
                // merely swapped.
                for (std::uint32_t q = other.FirstPortal; q < other.FirstPortal + other.PortalCount; ++q)
                    mirrored |= regions.PortalAt(int(q)).A == portal.B && regions.PortalAt(int(q)).B == portal.A;
                EXPECT_TRUE(mirrored) << "portal " << p;
                // Both ends are included because s = 1 must still give a real edge of the portal,
                // not one past the last.
                for (float s : {0.0f, 0.3f, 0.999f, 1.0f}) {
                    const NavRegions::PortalEdge& edge = regions.EdgeAt(int(p), s);
                    EXPECT_EQ(regions.RegionOf(edge.Inside), r);
                    EXPECT_EQ(regions.RegionOf(edge.Outside), portal.Neighbour);
                    EXPECT_GE(graph.LinkSlot(edge.Inside, edge.Outside), 0);
                    glm::vec3 at = portal.A + s * (portal.B - portal.A);
                    EXPECT_LT(glm::distance(graph.ClosestPointOnNode(edge.Inside, at), at), 1e-4f);
                }
            }
        }
        EXPECT_EQ(covered, graph.NodeCount());
    }
}

TEST(NavRegions, FlatGroundMergesAndCurvedGroundKeepsItsTriangles) {
    struct Case {
        std::string name;
        Mesh mesh;
        // The open grid has 16 * 16 * 2 = 512 triangles, so the limit is the count for completely
        // full regions plus 4 to spare.
        int maxRegions;
    } cases[] = {{"open", NavTestMeshes::FlatGrid(16, 16, 1.0f), 512 / NavRegions::kMaxTriangles + 4},
                 {"folded", NavTestMeshes::Folded(12, 30.0f), 10},
                 {"sphere", NavTestMeshes::Sphere(25.0f, 3), 1280}};
    for (const Case& c : cases) {
        NavGraph graph;
        ASSERT_TRUE(graph.Build(c.mesh.Source()).Ok());
        EXPECT_LE(graph.Regions().Count(), c.maxRegions) << c.name;
        if (c.name == "sphere") {
            // Neighbouring facets of the sphere are tilted against each other, so none may merge;
            // the limit of 1280, its triangle count, could not show that by itself.
            EXPECT_EQ(graph.Regions().Count(), graph.NodeCount());
        }
    }
}

TEST(NavRegions, CoreOfAPlanetBoundsEveryWalk) {
    const float radius = 25.0f;
    for (const Ground& ground : Grounds()) {
        SCOPED_TRACE(ground.name);
        NavGraph graph;
        ASSERT_TRUE(graph.Build(ground.mesh.Source()).Ok());
        const NavRegions& regions = graph.Regions();
        // The bound holds whatever the centre: no triangle comes nearer it than the core.
        for (int n = 0; n < graph.NodeCount(); ++n)
            EXPECT_GE(glm::distance(graph.ClosestPointOnNode(n, regions.CoreCentre()), regions.CoreCentre()),
                      regions.CoreRadius() - 1e-4f);
        if (ground.name == "sphere" || ground.name == "cap") {
            // The cap's points all lie above the origin, so their mean would fail here: the centre
            // has to be that of the sphere they lie on.
            EXPECT_LT(glm::length(regions.CoreCentre()), 1e-2f);
            // Flat facets dip slightly below the sphere through their corners, so the core is a
            // little smaller than 25 m, but by less than 1%.
            EXPECT_GT(regions.CoreRadius(), 0.99f * radius);
        }
        if (ground.name == "pillars") {
            // Flat ground curves round nothing; with a radius of 0 the bound above holds
            // trivially.
            EXPECT_EQ(regions.CoreRadius(), 0.0f);
        }
    }
}

}  // namespace
}  // namespace tavrill

#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavRegionMerger.h"

namespace tavrill {

class NavGraph;

// A graph's triangles grouped into flat convex regions, which the search
// walks instead of single triangles: open ground becomes a few dozen regions,
// while curved ground (where no two triangles share a plane) keeps one
// triangle per region. Two neighbouring regions meet along straight portals.
// Also finds the core a planet's ground wraps round, for a search estimate
// that knows the curve.
class NavRegions {
public:
    static constexpr int kMaxTriangles = 128;  // bounds a region's share of the search's expansion cap

    // The way from one region into a neighbour. The owner lies to the left
    // going from A to B, seen from the side its normal points to.
    struct Portal {
        glm::vec3 A;
        std::int32_t Neighbour;
        glm::vec3 B;
        std::int32_t Owner;
    };
    // One triangle edge along a portal, which spans [previous To, To] of A to B.
    struct PortalEdge {
        float To;
        std::int32_t Inside, Outside;  // the triangles on the owner's and the neighbour's side
        std::uint32_t First, Last;     // its vertices, in the order from A to B
    };
    // A triangle as a walk inside its region sees it: neighbours in other regions read as -1.
    struct InnerNode {
        std::array<std::uint32_t, 3> Vertices;  // as NavNode::Vertices
        std::array<std::int32_t, 3> Neighbours;
    };
    struct Region {
        std::uint32_t FirstTriangle = 0, TriangleCount = 0;
        std::uint32_t FirstPortal = 0, PortalCount = 0;
        glm::vec3 Centroid{0.0f};
        glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    };

    void Build(const NavGraph& graph);

    int Count() const { return static_cast<int>(_regions.size()); }
    const Region& At(int region) const { return _regions[region]; }
    int RegionOf(int node) const { return _regionOf[node]; }
    const InnerNode& Inner(int node) const { return _inner[node]; }
    std::span<const std::int32_t> Triangles(int region) const {
        const Region& r = _regions[region];
        return {_triangles.data() + r.FirstTriangle, r.TriangleCount};
    }
    const Portal& PortalAt(int portal) const { return _portals[portal]; }
    const Portal* Portals() const { return _portals.data(); }
    // The triangle edge of the portal that holds the point at fraction s from A to B.
    const PortalEdge& EdgeAt(int portal, float s) const;

    // Every point of the ground lies at least CoreRadius from CoreCentre (0
    // when the ground is not curved round a core), so no walk between two
    // points is shorter than the arc of that ball between their directions.
    const glm::vec3& CoreCentre() const { return _coreCentre; }
    float CoreRadius() const { return _coreRadius; }

private:
    void AddRegion(const NavGraph& graph, const NavRegionMerger::Polygon& polygon);
    void AddPortals(const NavGraph& graph, int region, const NavRegionMerger::Polygon& outline);
    void FindCore(const NavGraph& graph);
    void BuildInner(const NavGraph& graph);

    std::vector<Region> _regions;
    std::vector<std::int32_t> _regionOf;
    std::vector<InnerNode> _inner;
    std::vector<std::int32_t> _triangles;
    std::vector<Portal> _portals;
    std::vector<std::uint32_t> _portalEdgeStart;  // portal p's edges: [start[p], start[p + 1])
    std::vector<PortalEdge> _portalEdges;
    glm::vec3 _coreCentre{0.0f};
    float _coreRadius = 0.0f;
};

}  // namespace tavrill

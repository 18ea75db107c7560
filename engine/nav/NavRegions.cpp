/*
 * Turns a graph's triangles into convex regions joined by straight portals, and looks for a centre
 * the ground curves round. Build takes the merged polygons, numbers them as regions in the same
 * order, and only then lays the portals, since those need the region of every neighbouring
 * triangle. Triangles, portals and portal edges sit in shared arrays, where each region or portal
 * owns one unbroken range. EdgeAt leads from a position along a portal back to the triangle edge
 * there.
 */
#include "engine/nav/NavRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGraph.h"

namespace tavrill {

namespace {

constexpr float kStraightTolerance = 1e-5f;

// The dot product rules out a path that doubles back on itself, which shows no turn either.
bool Straight(const glm::vec3& p, const glm::vec3& q, const glm::vec3& r, const glm::vec3& n) {
    glm::vec3 a = q - p, b = r - q;
    return glm::dot(a, b) > 0.0f &&
           std::abs(NavGeometry::Turn(p, q, r, n)) <= kStraightTolerance * glm::length(a) * glm::length(b);
}

}  // namespace

void NavRegions::Build(const NavGraph& graph) {
    _regions.clear();
    _triangles.clear();
    _portals.clear();
    _portalEdges.clear();
    _portalEdgeStart.assign(1, 0);
    _regionOf.assign(graph.NodeCount(), -1);
    NavRegionMerger merger;
    std::vector<NavRegionMerger::Polygon> polygons = merger.Merge(graph, kMaxTriangles);
    for (const NavRegionMerger::Polygon& polygon : polygons) AddRegion(graph, polygon);
    // Needs a complete _regionOf, so it can't share the loop above; polygons[r] is the outline of
    // region r because AddRegion numbered them in that order.
    for (int r = 0; r < Count(); ++r) AddPortals(graph, r, polygons[r]);
    BuildInner(graph);
    FindCore(graph);
}

void NavRegions::AddRegion(const NavGraph& graph, const NavRegionMerger::Polygon& polygon) {
    const int region = Count();
    Region r;
    r.FirstTriangle = static_cast<std::uint32_t>(_triangles.size());
    r.TriangleCount = static_cast<std::uint32_t>(polygon.Triangles.size());
    r.Normal = polygon.Normal;
    float area = 0.0f;
    for (std::int32_t t : polygon.Triangles) {
        const NavNode& node = graph.Node(t);
        _regionOf[t] = region;
        _triangles.push_back(t);
        // Weighted by area, so the centroid doesn't depend on how the region is cut up: areas 1
        // and 3 centred at x = 0 and x = 4 give 12 / 4 = 3.
        r.Centroid += node.Area * node.Centroid;
        area += node.Area;
    }
    r.Centroid /= area;
    _regions.push_back(r);
}

void NavRegions::BuildInner(const NavGraph& graph) {
    _inner.resize(graph.NodeCount());
    for (int n = 0; n < graph.NodeCount(); ++n) {
        const NavNode& node = graph.Node(n);
        _inner[n].Vertices = node.Vertices;
        for (int k = 0; k < 3; ++k) {
            std::int32_t next = node.Neighbours[k];
            _inner[n].Neighbours[k] = next >= 0 && _regionOf[next] == _regionOf[n] ? next : -1;
        }
    }
}

// Consecutive outline edges into the same region along one straight line make a portal.
void NavRegions::AddPortals(const NavGraph& graph, int region, const NavRegionMerger::Polygon& outline) {
    const auto vertices = graph.Vertices();
    const int n = static_cast<int>(outline.Vertices.size());
    const glm::vec3 normal = _regions[region].Normal;
    auto outside = [&](int i) { return graph.Node(outline.Owners[i % n]).Neighbours[outline.Slots[i % n]]; };
    auto across = [&](int i) {
        std::int32_t t = outside(i);
        return t < 0 || _regionOf[t] == region ? -1 : _regionOf[t];
    };
    auto continues = [&](int i) {  // edge i carries on the portal of edge i - 1
        int prev = (i + n - 1) % n;
        return across(i) >= 0 && across(i) == across(prev) &&
               Straight(vertices[outline.Vertices[prev]], vertices[outline.Vertices[i % n]],
                        vertices[outline.Vertices[(i + 1) % n]], normal);
    };
    // Starts where a portal starts, so one that runs across index 0 isn't split in two. If edges
    // 5, 0 and 1 of 6 form a portal, begin becomes 2 and the loop covers 2 to 7, meeting them as
    // 5, 6 and 7; hence the indices taken modulo n.
    int begin = 0;
    while (begin < n && continues(begin)) ++begin;
    if (begin == n) begin = 0;

    Region& r = _regions[region];
    r.FirstPortal = static_cast<std::uint32_t>(_portals.size());
    for (int i = begin; i < begin + n;) {
        int end = i + 1;
        while (end < begin + n && continues(end)) ++end;
        if (across(i) >= 0) {
            const glm::vec3 a = vertices[outline.Vertices[i % n]], b = vertices[outline.Vertices[end % n]];
            _portals.push_back(Portal{a, across(i), b, region});
            const glm::vec3 ab = b - a;
            // To is the fraction of the way from a to b where the edge ends: with a at 0, b at 8
            // and a vertex at 2, the edges get 0.25 and 1. The last is set to exactly 1, so
            // rounding leaves no gap at the end.
            for (int e = i; e < end; ++e) {
                float to =
                    e + 1 == end ? 1.0f : glm::dot(vertices[outline.Vertices[(e + 1) % n]] - a, ab) / glm::dot(ab, ab);
                _portalEdges.push_back(PortalEdge{to, outline.Owners[e % n], outside(e), outline.Vertices[e % n],
                                                  outline.Vertices[(e + 1) % n]});
            }
            _portalEdgeStart.push_back(static_cast<std::uint32_t>(_portalEdges.size()));
        }
        i = end;
    }
    r.PortalCount = static_cast<std::uint32_t>(_portals.size()) - r.FirstPortal;
}

const NavRegions::PortalEdge& NavRegions::EdgeAt(int portal, float s) const {
    // The last edge is left out of the search, so it's the answer whenever no earlier one fits and
    // the result can always be dereferenced. With To values 0.25 and 1, s = 0.25 picks the first
    // edge and s = 0.3 the second.
    auto first = _portalEdges.begin() + _portalEdgeStart[portal],
         last = _portalEdges.begin() + _portalEdgeStart[portal + 1] - 1;
    return *std::lower_bound(first, last, s, [](const PortalEdge& e, float at) { return e.To < at; });
}

// The core's centre is where the triangles' normal lines pass nearest (least
// squares, by area), which is a planet's centre; ground whose normals do not
// meet (flat, or curved one way only) or a core much smaller than the ground
// leaves the bound off.
void NavRegions::FindCore(const NavGraph& graph) {
    // Cleared first, so each early return leaves the bound off, also after a rebuild.
    _coreCentre = glm::vec3(0.0f);
    _coreRadius = 0.0f;
    glm::mat3 lhs(0.0f);
    glm::vec3 rhs(0.0f);
    for (const NavNode& node : graph.Nodes()) {
        // Removes the part of a vector along the normal, leaving its offset from the normal line;
        // the sums are the normal equations for the point with the least squared offsets.
        glm::mat3 across = glm::mat3(1.0f) - glm::outerProduct(node.Normal, node.Normal);
        lhs += node.Area * across;
        rhs += node.Area * (across * node.Centroid);
    }
    const float scale = (lhs[0][0] + lhs[1][1] + lhs[2][2]) / 3.0f;
    // Normals spread evenly make the determinant about scale cubed. Flat ground facing y with area
    // 3 gives the diagonal 3, 0, 3, so scale 2 but determinant 0: no single centre. An empty graph
    // stops at scale 0.
    if (scale <= 0.0f || glm::determinant(lhs) < 1e-3f * scale * scale * scale) return;
    const glm::vec3 centre = glm::inverse(lhs) * rhs;
    float nearest = std::numeric_limits<float>::max(), farthest = 0.0f;
    // Measured to whole triangles, because a flat one comes nearer the centre in its middle than
    // at its corners. The farthest point is always a corner, so vertices are enough for that.
    for (int n = 0; n < graph.NodeCount(); ++n)
        nearest = std::min(nearest, glm::distance(graph.ClosestPointOnNode(n, centre), centre));
    for (const glm::vec3& v : graph.Vertices()) farthest = std::max(farthest, glm::distance(v, centre));
    // A nearest distance of 40 against a farthest of 100 is dropped, 60 is kept.
    if (nearest <= 0.5f * farthest) return;
    _coreCentre = centre;
    _coreRadius = nearest;
}

}  // namespace tavrill

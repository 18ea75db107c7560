#include "engine/nav/NavRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/nav/NavGraph.h"

namespace tavrill {

namespace {

constexpr float kSamePlaneCos = 0.99999f;  // about 0.25 degrees between normals
constexpr float kStraightTolerance = 1e-5f;

// > 0 when p, q, r turn left seen from the side n points to; 0 on a straight line.
float Turn(const glm::vec3& p, const glm::vec3& q, const glm::vec3& r, const glm::vec3& n) {
    return glm::dot(glm::cross(q - p, r - q), n);
}

bool TurnsLeftOrStraight(const glm::vec3& p, const glm::vec3& q, const glm::vec3& r, const glm::vec3& n) {
    return Turn(p, q, r, n) >= -kStraightTolerance * glm::length(q - p) * glm::length(r - q);
}

bool Straight(const glm::vec3& p, const glm::vec3& q, const glm::vec3& r, const glm::vec3& n) {
    glm::vec3 a = q - p, b = r - q;
    return glm::dot(a, b) > 0.0f &&
           std::abs(Turn(p, q, r, n)) <= kStraightTolerance * glm::length(a) * glm::length(b);
}

int SlotOf(const NavNode& node, std::uint32_t from, std::uint32_t to) {
    for (int k = 0; k < 3; ++k)
        if (node.Vertices[k] == from && node.Vertices[(k + 1) % 3] == to) return k;
    return -1;
}

}  // namespace

// A region's boundary while it grows, counter-clockwise about its normal:
// edge i runs from Vertices[i] to Vertices[i + 1] along slot Slots[i] of Owners[i].
struct NavRegions::Outline {
    std::vector<std::uint32_t> Vertices;
    std::vector<std::int32_t> Owners;
    std::vector<int> Slots;
    int Size() const { return static_cast<int>(Vertices.size()); }
};

void NavRegions::Build(const NavGraph& graph) {
    _regions.clear();
    _triangles.clear();
    _portals.clear();
    _portalEdges.clear();
    _portalEdgeStart.assign(1, 0);
    _regionOf.assign(graph.NodeCount(), -1);
    std::vector<Outline> outlines;
    for (int seed = 0; seed < graph.NodeCount(); ++seed)
        if (_regionOf[seed] < 0) Grow(graph, seed, outlines);
    for (int r = 0; r < Count(); ++r) AddPortals(graph, r, outlines[r]);
    BuildInner(graph);
    FindCore(graph);
}

// Greedy growth from the seed, nearest triangles first so regions come out
// compact, taking a neighbour only while the union stays flat and convex.
void NavRegions::Grow(const NavGraph& graph, int seed, std::vector<Outline>& outlines) {
    const int region = Count();
    const NavNode& first = graph.Node(seed);
    const glm::vec3 normal = first.Normal;
    const auto vertices = graph.Vertices();
    Outline outline;
    for (int k = 0; k < 3; ++k) {
        outline.Vertices.push_back(first.Vertices[k]);
        outline.Owners.push_back(seed);
        outline.Slots.push_back(k);
    }
    _regionOf[seed] = region;
    const std::uint32_t firstTriangle = static_cast<std::uint32_t>(_triangles.size());
    _triangles.push_back(seed);
    std::vector<std::int32_t> candidates;
    for (std::int32_t next : first.Neighbours)
        if (next >= 0) candidates.push_back(next);

    auto tryAdd = [&](std::int32_t t) {
        const NavNode& node = graph.Node(t);
        if (glm::dot(node.Normal, normal) < kSamePlaneCos) return false;
        int edge = -1;
        for (int i = 0; i < outline.Size(); ++i)
            if (graph.Node(outline.Owners[i]).Neighbours[outline.Slots[i]] == t) {
                if (edge >= 0) return false;  // it would close a notch: the outline was not convex there
                edge = i;
            }
        if (edge < 0) return false;
        const int n = outline.Size();
        std::uint32_t a = outline.Vertices[edge], b = outline.Vertices[(edge + 1) % n];
        std::uint32_t before = outline.Vertices[(edge + n - 1) % n], after = outline.Vertices[(edge + 2) % n];
        std::uint32_t apex = node.Vertices[0] + node.Vertices[1] + node.Vertices[2] - a - b;
        if (std::find(outline.Vertices.begin(), outline.Vertices.end(), apex) != outline.Vertices.end()) return false;
        if (!TurnsLeftOrStraight(vertices[before], vertices[a], vertices[apex], normal) ||
            !TurnsLeftOrStraight(vertices[apex], vertices[b], vertices[after], normal))
            return false;
        int toApex = SlotOf(node, a, apex), fromApex = SlotOf(node, apex, b);
        if (toApex < 0 || fromApex < 0) return false;  // wound the other way round
        outline.Slots[edge] = toApex;
        outline.Owners[edge] = t;
        outline.Vertices.insert(outline.Vertices.begin() + edge + 1, apex);
        outline.Owners.insert(outline.Owners.begin() + edge + 1, t);
        outline.Slots.insert(outline.Slots.begin() + edge + 1, fromApex);
        return true;
    };

    while (!candidates.empty() && _triangles.size() - firstTriangle < kMaxTriangles) {
        auto nearest = std::min_element(candidates.begin(), candidates.end(), [&](std::int32_t x, std::int32_t y) {
            return glm::distance(graph.Node(x).Centroid, first.Centroid) <
                   glm::distance(graph.Node(y).Centroid, first.Centroid);
        });
        std::int32_t t = *nearest;
        *nearest = candidates.back();
        candidates.pop_back();
        if (_regionOf[t] >= 0 || !tryAdd(t)) continue;
        _regionOf[t] = region;
        _triangles.push_back(t);
        for (std::int32_t next : graph.Node(t).Neighbours)
            if (next >= 0 && _regionOf[next] < 0) candidates.push_back(next);
    }

    Region r;
    r.FirstTriangle = firstTriangle;
    r.TriangleCount = static_cast<std::uint32_t>(_triangles.size()) - firstTriangle;
    r.Normal = normal;
    float area = 0.0f;
    for (std::uint32_t i = firstTriangle; i < _triangles.size(); ++i) {
        const NavNode& node = graph.Node(_triangles[i]);
        r.Centroid += node.Area * node.Centroid;
        area += node.Area;
    }
    r.Centroid /= area;
    for (std::uint32_t v : outline.Vertices) r.Radius = std::max(r.Radius, glm::distance(vertices[v], r.Centroid));
    _regions.push_back(r);
    outlines.push_back(std::move(outline));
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
void NavRegions::AddPortals(const NavGraph& graph, int region, const Outline& outline) {
    const auto vertices = graph.Vertices();
    const int n = outline.Size();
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
            for (int e = i; e < end; ++e) {
                float to = e + 1 == end ? 1.0f : glm::dot(vertices[outline.Vertices[(e + 1) % n]] - a, ab) / glm::dot(ab, ab);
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
    auto first = _portalEdges.begin() + _portalEdgeStart[portal], last = _portalEdges.begin() + _portalEdgeStart[portal + 1] - 1;
    return *std::lower_bound(first, last, s, [](const PortalEdge& e, float at) { return e.To < at; });
}

// The core's centre is the mean of the vertices, which sits at a planet's
// centre; a core much smaller than the ground is not worth the search's time.
void NavRegions::FindCore(const NavGraph& graph) {
    _coreCentre = glm::vec3(0.0f);
    _coreRadius = 0.0f;
    const auto vertices = graph.Vertices();
    if (vertices.empty() || graph.NodeCount() == 0) return;
    for (const glm::vec3& v : vertices) _coreCentre += v;
    _coreCentre /= static_cast<float>(vertices.size());
    float nearest = std::numeric_limits<float>::max(), farthest = 0.0f;
    for (int n = 0; n < graph.NodeCount(); ++n)
        nearest = std::min(nearest, glm::distance(graph.ClosestPointOnNode(n, _coreCentre), _coreCentre));
    for (const glm::vec3& v : vertices) farthest = std::max(farthest, glm::distance(v, _coreCentre));
    if (nearest > 0.5f * farthest) _coreRadius = nearest;
}

}  // namespace tavrill

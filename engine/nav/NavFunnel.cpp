#include "engine/nav/NavFunnel.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSearch.h"

namespace tavrill {

using NavGeometry::Cross2;

namespace {

constexpr float kSamePoint2 = 1e-12f;

bool Same(const glm::vec2& a, const glm::vec2& b) {
    glm::vec2 d = a - b;
    return glm::dot(d, d) <= kSamePoint2;
}

// > 0 when c lies to the left of a to b, seen from the side n points to.
float Orient(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& n) {
    return glm::dot(glm::cross(b - a, c - a), n);
}

void Emit(std::vector<glm::vec3>& points, const glm::vec3& p) {
    if (!points.empty()) {
        glm::vec3 d = points.back() - p;
        if (glm::dot(d, d) <= 1e-10f) return;
    }
    points.push_back(p);
}

// Lays the regions of a corridor into one plane: the first in its own plane,
// each next one turned about the portal it is entered by.
class Unfolder {
public:
    Unfolder(const glm::vec3& origin, const glm::vec3& normal) : _origin(origin) {
        glm::vec3 side = std::abs(normal.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        _u = glm::normalize(glm::cross(side, normal));
        _v = glm::cross(normal, _u);
    }
    // p lies in the region entered last (or the first region).
    glm::vec2 Place(const glm::vec3& p) const {
        if (!_turned) return glm::vec2(glm::dot(p - _origin, _u), glm::dot(p - _origin, _v));
        if (p == _a) return _a2;
        if (p == _b) return _b2;
        glm::vec3 e = _b - _a;
        float t = glm::dot(p - _a, e) / glm::dot(e, e);
        float h = glm::length(p - _a - t * e);
        glm::vec2 e2 = _b2 - _a2;
        glm::vec2 right = glm::vec2(e2.y, -e2.x) / std::max(glm::length(e2), 1e-12f);
        return _a2 + t * e2 + h * right;
    }
    // Crossing a portal whose region behind lies on the left of a to b.
    void Enter(const glm::vec3& a, const glm::vec3& b, const glm::vec2& a2, const glm::vec2& b2) {
        _a = a;
        _b = b;
        _a2 = a2;
        _b2 = b2;
        _turned = true;
    }

private:
    glm::vec3 _origin, _u, _v;
    bool _turned = false;
    glm::vec3 _a{0.0f}, _b{0.0f};
    glm::vec2 _a2{0.0f}, _b2{0.0f};
};

}  // namespace

void NavFunnel::Run(const NavGraph& graph, const NavCorridor& corridor, bool splitAtPortals,
                    std::vector<glm::vec3>& points, std::vector<std::int32_t>& nodes) {
    points.clear();
    nodes.clear();
    if (corridor.StartNode < 0) return;
    Unfold(graph, corridor);
    PullString();
    FindCrossings();
    if (splitAtPortals) {
        Emit(points, corridor.StartPoint);
        WalkTriangles(graph, corridor, &points, nodes);
        return;
    }
    WalkTriangles(graph, corridor, nullptr, nodes);
    for (const Apex& apex : _apexes) Emit(points, apex.at3);
}

void NavFunnel::Unfold(const NavGraph& graph, const NavCorridor& corridor) {
    const NavRegions& regions = graph.Regions();
    _portals.clear();
    const glm::vec3& start = corridor.StartPoint;
    Unfolder plane(start, regions.At(regions.RegionOf(corridor.StartNode)).Normal);
    glm::vec2 start2 = plane.Place(start);
    _portals.push_back(Portal{start2, start2, start, start});
    for (std::int32_t p : corridor.Portals) {
        // The region behind lies left of A to B, so A is the right side seen from it.
        const NavRegions::Portal& portal = regions.PortalAt(p);
        glm::vec2 a2 = plane.Place(portal.A), b2 = plane.Place(portal.B);
        _portals.push_back(Portal{b2, a2, portal.B, portal.A});
        plane.Enter(portal.A, portal.B, a2, b2);
    }
    glm::vec2 end2 = plane.Place(corridor.EndPoint);
    _portals.push_back(Portal{end2, end2, corridor.EndPoint, corridor.EndPoint});
}

// The classic funnel: widen while both sides stay inside, and when one side
// crosses the other, its far corner becomes the next bend of the path.
void NavFunnel::PullString() {
    _apexes.clear();
    const int count = static_cast<int>(_portals.size());
    Apex apex{0, 0, _portals[0].left, _portals[0].left3};
    _apexes.push_back(apex);
    glm::vec2 left = apex.at, right = apex.at;
    int leftIndex = 0, rightIndex = 0;
    for (int i = 1; i < count; ++i) {
        const Portal& portal = _portals[i];
        if (Cross2(right - apex.at, portal.right - apex.at) >= 0.0f) {
            if (Same(apex.at, right) || Cross2(left - apex.at, portal.right - apex.at) < 0.0f) {
                right = portal.right;
                rightIndex = i;
            } else {
                apex = Apex{leftIndex, leftIndex, left, _portals[leftIndex].left3};
                AddApex(apex);
                right = left;
                rightIndex = leftIndex;
                i = leftIndex;
                continue;
            }
        }
        if (Cross2(left - apex.at, portal.left - apex.at) <= 0.0f) {
            if (Same(apex.at, left) || Cross2(right - apex.at, portal.left - apex.at) > 0.0f) {
                left = portal.left;
                leftIndex = i;
            } else {
                apex = Apex{rightIndex, rightIndex, right, _portals[rightIndex].right3};
                AddApex(apex);
                left = right;
                leftIndex = rightIndex;
                i = rightIndex;
                continue;
            }
        }
    }
    const Portal& end = _portals.back();
    AddApex(Apex{count - 1, count - 1, end.left, end.left3});
}

// A bend on the previous one (the funnel restarting on a shared corner) only
// moves that bend on to the later portal.
void NavFunnel::AddApex(const Apex& apex) {
    if (Same(_apexes.back().at, apex.at)) {
        _apexes.back().portal = apex.portal;
        return;
    }
    _apexes.push_back(apex);
}

// Between two bends the straight line of the unfolded plane crosses each
// portal once; the crossing's place along the portal is the same in 3D.
void NavFunnel::FindCrossings() {
    _crossings.assign(_portals.size(), 0.0f);
    auto along = [&](int i, const glm::vec2& p) {
        const Portal& portal = _portals[i];
        glm::vec2 e = portal.left - portal.right;
        float ee = glm::dot(e, e);
        return ee > 0.0f ? std::clamp(glm::dot(p - portal.right, e) / ee, 0.0f, 1.0f) : 0.0f;
    };
    for (std::size_t s = 0; s < _apexes.size(); ++s) {
        const Apex& apex = _apexes[s];
        for (int i = apex.firstPortal; i <= apex.portal; ++i) _crossings[i] = along(i, apex.at);
        if (s + 1 == _apexes.size()) break;
        const Apex& to = _apexes[s + 1];
        glm::vec2 d = to.at - apex.at;
        for (int i = apex.portal + 1; i < to.firstPortal; ++i) {
            const Portal& portal = _portals[i];
            float denom = Cross2(d, portal.left - portal.right);
            float t = std::abs(denom) < 1e-12f ? 0.5f : -Cross2(d, portal.right - apex.at) / denom;
            _crossings[i] = std::clamp(t, 0.0f, 1.0f);
        }
    }
}

// Region by region: from where the path enters to where it leaves, through
// the triangles between.
void NavFunnel::WalkTriangles(const NavGraph& graph, const NavCorridor& corridor, std::vector<glm::vec3>* split,
                              std::vector<std::int32_t>& nodes) {
    const NavRegions& regions = graph.Regions();
    int region = regions.RegionOf(corridor.StartNode);
    int entryNode = corridor.StartNode;
    glm::vec3 entryPoint = corridor.StartPoint;
    const std::size_t portalCount = corridor.Portals.size();
    for (std::size_t j = 0; j <= portalCount; ++j) {
        int exitNode = corridor.EndNode, nextNode = -1;
        glm::vec3 exitPoint = corridor.EndPoint;
        if (j < portalCount) {
            const NavRegions::Portal& portal = regions.PortalAt(corridor.Portals[j]);
            float s = _crossings[j + 1];
            exitPoint = portal.A + s * (portal.B - portal.A);
            const NavRegions::PortalEdge& edge = regions.EdgeAt(corridor.Portals[j], s);
            exitNode = edge.Inside;
            nextNode = edge.Outside;
        }
        Walk(graph, region, entryNode, entryPoint, exitNode, exitPoint, split, nodes);
        if (split) Emit(*split, exitPoint);
        if (j < portalCount) region = regions.PortalAt(corridor.Portals[j]).Neighbour;
        entryNode = nextNode;
        entryPoint = exitPoint;
    }
}

// Along the straight line inside one flat region, out of each triangle by
// the edge the line leaves it through. Lines along an edge or through a
// corner can leave it unclear; then any chain of the region's triangles does.
void NavFunnel::Walk(const NavGraph& graph, int region, int from, const glm::vec3& fromPoint, int to,
                     const glm::vec3& toPoint, std::vector<glm::vec3>* split, std::vector<std::int32_t>& nodes) {
    const NavRegions& regions = graph.Regions();
    const std::size_t firstNode = nodes.size(), firstPoint = split ? split->size() : 0;
    nodes.push_back(from);
    if (from == to) return;
    const glm::vec3 n = regions.At(region).Normal;
    int node = from, previous = -1;
    for (int steps = 0; steps <= NavRegions::kMaxTriangles && node != to; ++steps) {
        const NavNode& triangle = graph.Node(node);
        int bestSlot = -1;
        float bestBeyond = 0.0f, cut0 = 0.0f, cut1 = 0.0f;
        for (int k = 0; k < 3; ++k) {
            int next = triangle.Neighbours[k];
            if (next < 0 || next == previous || regions.RegionOf(next) != region) continue;
            const glm::vec3 &c0 = graph.Corner(node, k), &c1 = graph.Corner(node, k == 2 ? 0 : k + 1);
            float beyond = Orient(c0, c1, toPoint, n);
            if (beyond >= bestBeyond) continue;
            float s0 = Orient(fromPoint, toPoint, c0, n), s1 = Orient(fromPoint, toPoint, c1, n);
            if ((s0 > 0.0f && s1 > 0.0f) || (s0 < 0.0f && s1 < 0.0f)) continue;
            bestSlot = k;
            bestBeyond = beyond;
            cut0 = s0;
            cut1 = s1;
        }
        if (bestSlot < 0) break;
        if (split) {
            const glm::vec3 &c0 = graph.Corner(node, bestSlot), &c1 = graph.Corner(node, bestSlot == 2 ? 0 : bestSlot + 1);
            float w = cut0 == cut1 ? 0.5f : cut0 / (cut0 - cut1);
            Emit(*split, c0 + w * (c1 - c0));
        }
        previous = node;
        node = triangle.Neighbours[bestSlot];
        nodes.push_back(node);
    }
    if (node == to) return;
    nodes.resize(firstNode);
    if (split) split->resize(firstPoint);
    ConnectWithin(graph, region, from, to, nodes);
}

// Breadth-first through the region's triangles, appending from to to.
void NavFunnel::ConnectWithin(const NavGraph& graph, int region, int from, int to, std::vector<std::int32_t>& nodes) {
    const NavRegions& regions = graph.Regions();
    _reached.assign({from, -1});
    for (std::size_t i = 0; i < _reached.size() && _reached[_reached.size() - 2] != to; i += 2)
        for (std::int32_t next : graph.Node(_reached[i]).Neighbours) {
            if (next < 0 || regions.RegionOf(next) != region) continue;
            bool seen = false;
            for (std::size_t j = 0; j < _reached.size() && !seen; j += 2) seen = _reached[j] == next;
            if (seen) continue;
            _reached.push_back(next);
            _reached.push_back(static_cast<std::int32_t>(i));
            if (next == to) break;
        }
    const std::size_t first = nodes.size();
    for (std::int32_t i = static_cast<std::int32_t>(_reached.size()) - 2; i >= 0; i = _reached[i + 1])
        nodes.push_back(_reached[i]);
    std::reverse(nodes.begin() + static_cast<std::ptrdiff_t>(first), nodes.end());
}

}  // namespace tavrill

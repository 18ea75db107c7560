#include "engine/nav/NavFunnel.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGraph.h"

namespace tavrill {

using NavGeometry::Cross2;

namespace {

constexpr float kSamePoint2 = 1e-12f;

bool Same(const glm::vec2& a, const glm::vec2& b) {
    glm::vec2 d = a - b;
    return glm::dot(d, d) <= kSamePoint2;
}

// Places the triangle's corner c in the plane, across edge ab from `away`.
glm::vec2 UnfoldCorner(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec2& a2,
                       const glm::vec2& b2, const glm::vec2& away) {
    glm::vec3 e = b - a, ac = c - a;
    float t = glm::dot(ac, e) / glm::dot(e, e);
    float h = glm::length(ac - t * e);
    glm::vec2 e2 = b2 - a2;
    glm::vec2 perp = glm::vec2(-e2.y, e2.x) / std::max(glm::length(e2), 1e-12f);
    if (glm::dot(perp, away - a2) > 0.0f) perp = -perp;
    return a2 + t * e2 + h * perp;
}

glm::vec2 ToPlane(const glm::vec3& p, const glm::vec3 (&tri)[3], const glm::vec2 (&tri2)[3]) {
    glm::vec3 w = NavGeometry::Barycentric(p, tri[0], tri[1], tri[2]);
    return w.x * tri2[0] + w.y * tri2[1] + w.z * tri2[2];
}

}  // namespace

void NavFunnel::Run(const NavGraph& graph, std::span<const std::int32_t> corridor, const glm::vec3& start,
                    const glm::vec3& goal, bool splitAtPortals, std::vector<glm::vec3>& points) {
    points.clear();
    if (corridor.empty()) return;
    Unfold(graph, corridor, start, goal);
    PullString();
    if (splitAtPortals) {
        EmitSplit(points);
        return;
    }
    for (const Apex& apex : _apexes) Emit(points, apex.at3);
}

void NavFunnel::Unfold(const NavGraph& graph, std::span<const std::int32_t> corridor, const glm::vec3& start,
                       const glm::vec3& goal) {
    _portals.clear();
    glm::vec3 tri[3];
    glm::vec2 tri2[3];
    const NavNode* node = &graph.Node(corridor[0]);
    for (int k = 0; k < 3; ++k) tri[k] = graph.Corner(corridor[0], k);
    // The first triangle lies flat in its own plane with corner 0 at the origin.
    glm::vec3 u = glm::normalize(tri[1] - tri[0]);
    glm::vec3 v = glm::normalize(glm::cross(node->Normal, u));
    for (int k = 0; k < 3; ++k) tri2[k] = glm::vec2(glm::dot(tri[k] - tri[0], u), glm::dot(tri[k] - tri[0], v));
    glm::vec2 start2 = ToPlane(start, tri, tri2);
    _portals.push_back(Portal{start2, start2, start, start});

    for (std::size_t j = 0; j + 1 < corridor.size(); ++j) {
        int slot = graph.LinkSlot(corridor[j], corridor[j + 1]);
        int a = slot, b = (slot + 1) % 3, o = (slot + 2) % 3;
        // Seen from the corner behind the portal, a counter-clockwise turn goes right to left.
        bool aIsRight = Cross2(tri2[a] - tri2[o], tri2[b] - tri2[o]) > 0.0f;
        int right = aIsRight ? a : b, left = aIsRight ? b : a;
        _portals.push_back(Portal{tri2[left], tri2[right], tri[left], tri[right]});

        const NavNode& next = graph.Node(corridor[j + 1]);
        glm::vec3 nextTri[3];
        glm::vec2 nextTri2[3];
        int third = -1;
        for (int m = 0; m < 3; ++m) {
            nextTri[m] = graph.Corner(corridor[j + 1], m);
            if (next.Vertices[m] == node->Vertices[a])
                nextTri2[m] = tri2[a];
            else if (next.Vertices[m] == node->Vertices[b])
                nextTri2[m] = tri2[b];
            else
                third = m;
        }
        nextTri2[third] = UnfoldCorner(tri[a], tri[b], nextTri[third], tri2[a], tri2[b], tri2[o]);
        node = &next;
        std::copy(std::begin(nextTri), std::end(nextTri), tri);
        std::copy(std::begin(nextTri2), std::end(nextTri2), tri2);
    }
    glm::vec2 goal2 = ToPlane(goal, tri, tri2);
    _portals.push_back(Portal{goal2, goal2, goal, goal});
}

// The classic funnel: widen while both sides stay inside, and when one side
// crosses the other, its far corner becomes the next bend of the path.
void NavFunnel::PullString() {
    _apexes.clear();
    const int count = static_cast<int>(_portals.size());
    Apex apex{0, _portals[0].left, _portals[0].left3};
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
                apex = Apex{leftIndex, left, _portals[leftIndex].left3};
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
                apex = Apex{rightIndex, right, _portals[rightIndex].right3};
                AddApex(apex);
                left = right;
                leftIndex = rightIndex;
                i = rightIndex;
                continue;
            }
        }
    }
    const Portal& end = _portals.back();
    AddApex(Apex{count - 1, end.left, end.left3});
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

void NavFunnel::Emit(std::vector<glm::vec3>& points, const glm::vec3& p) const {
    if (!points.empty()) {
        glm::vec3 d = points.back() - p;
        if (glm::dot(d, d) <= 1e-10f) return;
    }
    points.push_back(p);
}

// Between two bends the straight line of the unfolded plane crosses each
// portal once; the crossing's place along the edge is the same in 3D.
void NavFunnel::EmitSplit(std::vector<glm::vec3>& points) const {
    Emit(points, _apexes[0].at3);
    for (std::size_t s = 0; s + 1 < _apexes.size(); ++s) {
        const Apex &from = _apexes[s], &to = _apexes[s + 1];
        glm::vec2 d = to.at - from.at;
        for (int i = from.portal + 1; i < to.portal; ++i) {
            const Portal& portal = _portals[i];
            glm::vec2 edge = portal.left - portal.right;
            float denom = Cross2(d, edge);
            float t = std::abs(denom) < 1e-12f ? 0.5f : -Cross2(d, portal.right - from.at) / denom;
            t = std::clamp(t, 0.0f, 1.0f);
            Emit(points, portal.right3 + t * (portal.left3 - portal.right3));
        }
        Emit(points, to.at3);
    }
}

}  // namespace tavrill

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
constexpr float kOnCorner = 1e-4f;  // metres

bool Same(const glm::vec2& a, const glm::vec2& b) {
    glm::vec2 d = a - b;
    return glm::dot(d, d) <= kSamePoint2;
}

bool HasVertex(const std::array<std::uint32_t, 3>& vertices, int vertex) {
    const auto v = static_cast<std::uint32_t>(vertex);
    return vertices[0] == v || vertices[1] == v || vertices[2] == v;
}

void Emit(std::vector<glm::vec3>& points, const glm::vec3& p) {
    if (!points.empty()) {
        glm::vec3 d = points.back() - p;
        if (glm::dot(d, d) <= 1e-10f) return;
    }
    points.push_back(p);
}

// The point where the line crosses edge ab, from the sides of a and b.
void EmitCut(std::vector<glm::vec3>& points, const glm::vec3& a, const glm::vec3& b, float sa, float sb) {
    float w = sa == sb ? 0.5f : sa / (sa - sb);
    Emit(points, a + w * (b - a));
}

// Lays the regions of a corridor into one plane: the first in its own plane,
// each next one turned about the portal it is entered by.
class Unfolder {
public:
    Unfolder(const glm::vec3& origin, const glm::vec3& normal) : _origin(origin), _normal(normal) {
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
    // Crossing a portal whose region behind lies on the left of a to b, into
    // a region facing `normal`. Ground in the first region's plane needs no turning.
    void Enter(const glm::vec3& a, const glm::vec3& b, const glm::vec2& a2, const glm::vec2& b2,
               const glm::vec3& normal) {
        if (!_turned && glm::dot(normal, _normal) >= NavRegionMerger::kSamePlaneCos) return;
        _a = a;
        _b = b;
        _a2 = a2;
        _b2 = b2;
        _turned = true;
    }

private:
    glm::vec3 _origin, _normal, _u, _v;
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
        plane.Enter(portal.A, portal.B, a2, b2, regions.At(portal.Neighbour).Normal);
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
    const auto vertices = graph.Vertices();
    // A crossing this near a corner is on it: the line then ends at the corner
    // whichever triangle the crossing's side of it picked.
    auto onCorner = [&](const glm::vec3& p, std::uint32_t v) {
        glm::vec3 d = p - vertices[v];
        return glm::dot(d, d) <= kOnCorner * kOnCorner;
    };
    auto endAt = [&](int node, const glm::vec3& p) {
        Crossing end{node, p, -1, 0, 0};
        for (std::uint32_t v : graph.Node(node).Vertices)
            if (onCorner(p, v)) end = Crossing{node, vertices[v], static_cast<int>(v), 0, 0};
        return end;
    };
    int region = regions.RegionOf(corridor.StartNode);
    Crossing entry = endAt(corridor.StartNode, corridor.StartPoint);
    const std::size_t portalCount = corridor.Portals.size();
    for (std::size_t j = 0; j <= portalCount; ++j) {
        Crossing exit, next;
        if (j == portalCount) {
            exit = endAt(corridor.EndNode, corridor.EndPoint);
        } else {
            const int p = corridor.Portals[j];
            const NavRegions::Portal& portal = regions.PortalAt(p);
            const float s = _crossings[j + 1];
            const NavRegions::PortalEdge& edge = regions.EdgeAt(p, s);
            glm::vec3 at = portal.A + s * (portal.B - portal.A);
            int vertex = -1;
            for (std::uint32_t v : {edge.First, edge.Last})
                if (vertex < 0 && onCorner(at, v)) {
                    at = vertices[v];
                    vertex = static_cast<int>(v);
                }
            exit = Crossing{edge.Inside, at, vertex, edge.First, edge.Last};
            next = Crossing{edge.Outside, at, vertex, edge.First, edge.Last};
        }
        Walk(graph, region, entry, exit, split, nodes);
        if (split) Emit(*split, exit.point);
        if (j < portalCount) region = regions.PortalAt(corridor.Portals[j]).Neighbour;
        entry = next;
    }
}

// Along the straight line inside one flat region, out of each triangle by
// the edge the line leaves it through. Lines along an edge or through a
// corner can leave that unclear; then any chain of the region's triangles does.
void NavFunnel::Walk(const NavGraph& graph, int region, const Crossing& entry, const Crossing& exit,
                     std::vector<glm::vec3>* split, std::vector<std::int32_t>& nodes) {
    const std::size_t firstNode = nodes.size(), firstPoint = split ? split->size() : 0;
    nodes.push_back(entry.node);
    if (entry.node == exit.node) return;
    const auto isExit = [&](int t) { return t == exit.node; };
    const auto& regions = graph.Regions();
    if (exit.vertex >= 0 && HasVertex(regions.Inner(entry.node).Vertices, exit.vertex)) {
        // The line is no more than that corner.
        if (Rotate(graph, entry.node, exit.vertex, nodes, isExit)) return;
    } else {
        int reached = WalkLine(graph, region, entry, exit, split, nodes);
        if (reached == exit.node) return;
        if (reached >= 0 && exit.vertex >= 0 && Rotate(graph, reached, exit.vertex, nodes, isExit)) return;
    }
    nodes.resize(firstNode + 1);
    if (split) split->resize(firstPoint);
    ConnectWithin(graph, entry.node, exit.node, nodes);
}

// Steps along the line until the exit's triangle, or one on the exit's
// vertex; returns where it stopped, -1 when the line left the region.
int NavFunnel::WalkLine(const NavGraph& graph, int region, const Crossing& entry, const Crossing& exit,
                        std::vector<glm::vec3>* split, std::vector<std::int32_t>& nodes) {
    const NavRegions& regions = graph.Regions();
    const glm::vec3* vertices = graph.Vertices().data();
    const NavRegions::Region& here = regions.At(region);
    const glm::vec3 from = entry.point, direction = exit.point - from;
    // side(v) > 0 when vertex v lies left of the line. A vertex on the line
    // counts on the side away from the region's middle, as if the line were
    // moved a hair into the region: then it never runs along the border.
    const glm::vec3 across = glm::cross(here.Normal, direction);
    const float onLine = kOnCorner * glm::length(across);
    const float tie = glm::dot(here.Centroid - from, across) > 0.0f ? -onLine : onLine;
    auto exactSide = [&](std::uint32_t v) { return glm::dot(vertices[v] - from, across); };
    auto side = [&](std::uint32_t v) {
        float s = exactSide(v);
        return std::abs(s) <= onLine ? tie : s;
    };
    auto cut = [&](std::uint32_t p, std::uint32_t q) {  // a corner on the line is the cut itself
        float sp = exactSide(p), sq = exactSide(q);
        if (std::abs(sp) <= onLine) sp = 0.0f;
        if (std::abs(sq) <= onLine) sq = 0.0f;
        EmitCut(*split, vertices[p], vertices[q], sp, sq);
    };
    // The edge from p to q of `node`, when the line leaves by it: p and q on
    // either side and the crossing ahead.
    auto leavesBy = [&](std::uint32_t p, std::uint32_t q) {
        float sp = side(p), sq = side(q);
        if ((sp > 0.0f) == (sq > 0.0f)) return false;
        glm::vec3 cut = vertices[p] + (sp / (sp - sq)) * (vertices[q] - vertices[p]);
        return glm::dot(cut - from, direction) > 0.0f;
    };

    int node = entry.node;
    std::uint32_t a = entry.last, b = entry.first;  // the edge crossed into node
    if (entry.first == entry.last || entry.vertex >= 0) {
        // Starting inside a triangle or on a corner: find the triangle (round
        // the corner) and the edge the line leaves it by.
        int slot = -1;
        const int around = entry.vertex;
        if (around >= 0) {
            Rotate(graph, node, around, nodes, [&](int t) {
                const auto& v = regions.Inner(t).Vertices;
                int k = v[0] == std::uint32_t(around) ? 0 : v[1] == std::uint32_t(around) ? 1 : 2;
                int k1 = k == 2 ? 0 : k + 1;
                if (!leavesBy(v[k1], v[k1 == 2 ? 0 : k1 + 1])) return false;
                slot = k1;
                return true;
            });
            if (slot < 0) return -1;
            node = nodes.back();
        } else {
            const auto& v = regions.Inner(node).Vertices;
            for (int k = 0; k < 3 && slot < 0; ++k)
                if (leavesBy(v[k], v[k == 2 ? 0 : k + 1])) slot = k;
            if (slot < 0) return -1;
        }
        const NavRegions::InnerNode& triangle = regions.Inner(node);
        a = triangle.Vertices[slot];
        b = triangle.Vertices[slot == 2 ? 0 : slot + 1];
        if (side(a) < side(b)) std::swap(a, b);
        if (split) cut(a, b);
        node = triangle.Neighbours[slot];
        if (node < 0) return -1;
        nodes.push_back(node);
    } else if (side(a) < side(b)) {
        std::swap(a, b);
    }
    for (int steps = 0; steps <= NavRegions::kMaxTriangles; ++steps) {
        const NavRegions::InnerNode& triangle = regions.Inner(node);
        const auto& v = triangle.Vertices;
        if (node == exit.node || (exit.vertex >= 0 && HasVertex(v, exit.vertex))) return node;
        // Out by the edge between the third corner and whichever of a and b lies across the line from it.
        const int ka = v[0] == a ? 0 : v[1] == a ? 1 : 2, kb = v[0] == b ? 0 : v[1] == b ? 1 : 2;
        if (v[ka] != a || v[kb] != b || ka == kb) return -1;
        const int kc = 3 - ka - kb;
        const std::uint32_t c = v[kc];
        const float sc = side(c);
        const int keep = sc > 0.0f ? kb : ka;  // the corner that stays on its side
        if (sc > 0.0f)
            a = c;
        else
            b = c;
        const int slot = (kc == 2 ? 0 : kc + 1) == keep ? kc : keep;
        if (split) cut(a, b);
        node = triangle.Neighbours[slot];
        if (node < 0) return -1;
        nodes.push_back(node);
    }
    return -1;
}

// Round a corner of from's, one way and then the other, to the first
// triangle `reached` accepts, appending the ones after from; false, appending
// nothing, when none does.
template <class Goal>
bool NavFunnel::Rotate(const NavGraph& graph, int from, int corner, std::vector<std::int32_t>& nodes, Goal&& reached) {
    const NavRegions& regions = graph.Regions();
    if (reached(from)) return true;
    const std::size_t first = nodes.size();
    const auto c = static_cast<std::uint32_t>(corner);
    for (int turn = 0; turn < 2; ++turn) {
        // Leaving by the edge that starts at the corner, the next triangle's is the same way round.
        int t = from;
        for (int steps = 0; steps < 32; ++steps) {
            const NavRegions::InnerNode& inner = regions.Inner(t);
            int k = inner.Vertices[0] == c ? 0 : inner.Vertices[1] == c ? 1 : 2;
            t = inner.Neighbours[turn == 0 ? k : (k == 0 ? 2 : k - 1)];
            if (t < 0 || t == from) break;
            nodes.push_back(t);
            if (reached(t)) return true;
        }
        nodes.resize(first);
    }
    return false;
}

// Breadth-first through the region's triangles from `from` to `to`,
// appending the chain after from (nothing when the region does not join them).
void NavFunnel::ConnectWithin(const NavGraph& graph, int from, int to, std::vector<std::int32_t>& nodes) {
    const NavRegions& regions = graph.Regions();
    if (_seen.size() < static_cast<std::size_t>(graph.NodeCount())) _seen.assign(graph.NodeCount(), 0);
    if (++_seenStamp == 0) {
        std::fill(_seen.begin(), _seen.end(), 0u);
        _seenStamp = 1;
    }
    _reached.assign({from, -1});
    _seen[from] = _seenStamp;
    std::int32_t found = from == to ? 0 : -1;
    for (std::size_t i = 0; i < _reached.size() && found < 0; i += 2)
        for (std::int32_t next : regions.Inner(_reached[i]).Neighbours) {
            if (next < 0 || _seen[next] == _seenStamp) continue;
            _seen[next] = _seenStamp;
            _reached.push_back(next);
            _reached.push_back(static_cast<std::int32_t>(i));
            if (next == to) {
                found = static_cast<std::int32_t>(_reached.size()) - 2;
                break;
            }
        }
    if (found < 0) return;
    const std::size_t first = nodes.size();
    for (std::int32_t i = found; i > 0; i = _reached[i + 1]) nodes.push_back(_reached[i]);
    std::reverse(nodes.begin() + static_cast<std::ptrdiff_t>(first), nodes.end());
}

}  // namespace tavrill

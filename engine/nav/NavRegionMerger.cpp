/*
 * Grows flat convex polygons out of single triangles by greedy pairwise merging. Merge starts with
 * one polygon per triangle and keeps a heap of neighbouring pairs; TryMerge joins a popped pair if
 * the union stays flat, convex and within the triangle limit, and PushCandidates then offers the
 * grown polygon to its neighbours. Old heap entries are not removed but recognised by version
 * numbers when popped. _polygonOf has to name the current polygon of each triangle throughout,
 * because adjacency is read through it.
 */
#include "engine/nav/NavRegionMerger.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavGraph.h"

namespace tavrill {

namespace {

constexpr float kStraightTolerance = 1e-5f;

// The tolerance grows with both segment lengths, so nearly straight corners pass alike on small
// and large triangles.
bool TurnsLeftOrStraight(const glm::vec3& p, const glm::vec3& q, const glm::vec3& r, const glm::vec3& n) {
    return NavGeometry::Turn(p, q, r, n) >= -kStraightTolerance * glm::length(q - p) * glm::length(r - q);
}

// Longest border first; ties in the order of the polygons, so a build is repeatable.
struct Later {
    // The standard heap keeps its greatest element on top, so true means x pops after y: at equal
    // length, pair (1, 3) pops before (1, 4). A template because Candidate is private to
    // NavRegionMerger and can't be named here.
    template <class C>
    bool operator()(const C& x, const C& y) const {
        if (x.length != y.length) return x.length < y.length;
        if (x.p != y.p) return x.p > y.p;
        return x.q > y.q;
    }
};

}  // namespace

std::vector<NavRegionMerger::Polygon> NavRegionMerger::Merge(const NavGraph& graph, int maxTriangles) {
    _graph = &graph;
    _maxTriangles = maxTriangles;
    const int count = graph.NodeCount();
    _polygons.assign(count, Polygon{});
    _polygonOf.resize(count);
    _version.assign(count, 0);
    _heap.clear();
    for (int t = 0; t < count; ++t) {
        const NavNode& node = graph.Node(t);
        Polygon& polygon = _polygons[t];
        polygon.Vertices.assign(node.Vertices.begin(), node.Vertices.end());
        polygon.Owners.assign(3, t);
        polygon.Slots = {0, 1, 2};
        polygon.Triangles = {t};
        polygon.Normal = node.Normal;
        _polygonOf[t] = t;
    }
    // A pair is pushed from both sides here. Once it merges, the second entry is stale; if it was
    // refused, the second try is refused too.
    for (int t = 0; t < count; ++t) PushCandidates(t);
    while (!_heap.empty()) {
        std::pop_heap(_heap.begin(), _heap.end(), Later{});
        Candidate c = _heap.back();
        _heap.pop_back();
        if (_version[c.p] != c.versionP || _version[c.q] != c.versionQ) continue;  // either has changed since
        // The union stays in slot c.p, the lower of the two, so the slots left at the end are in
        // the order of their first triangles. A refused pair returns only when one side grows and
        // pushes it again.
        if (TryMerge(c.p, c.q)) PushCandidates(c.p);
    }
    std::vector<Polygon> merged;
    for (int p = 0; p < count; ++p)
        if (_version[p] >= 0) merged.push_back(std::move(_polygons[p]));
    _polygons.clear();
    return merged;
}

// Goes through the triangle behind the edge, not through stored polygon links, so a merge needs no
// update in the neighbours. Gives -1 on the mesh border, and can give p itself.
std::int32_t NavRegionMerger::Across(std::int32_t p, int edge) const {
    const Polygon& polygon = _polygons[p];
    std::int32_t t = _graph->Node(polygon.Owners[edge]).Neighbours[polygon.Slots[edge]];
    return t < 0 ? -1 : _polygonOf[t];
}

void NavRegionMerger::PushCandidates(std::int32_t p) {
    const Polygon& polygon = _polygons[p];
    const auto vertices = _graph->Vertices();
    const int n = static_cast<int>(polygon.Vertices.size());
    std::vector<std::pair<std::int32_t, float>>& borders = _borders;
    borders.clear();
    for (int e = 0; e < n; ++e) {
        std::int32_t q = Across(p, e);
        if (q < 0 || q == p) continue;
        float length = glm::distance(vertices[polygon.Vertices[e]], vertices[polygon.Vertices[(e + 1) % n]]);
        // A border can consist of several edges, and its total length is what ranks the pair:
        // edges of 2 and 3 into the same q count as 5.
        auto it = std::find_if(borders.begin(), borders.end(), [q](const auto& b) { return b.first == q; });
        if (it == borders.end())
            borders.push_back({q, length});
        else
            it->second += length;
    }
    for (const auto& [q, length] : borders) {
        // Lower index first, so the pair reads the same from whichever side it was pushed.
        std::int32_t a = std::min(p, q), b = std::max(p, q);
        _heap.push_back(Candidate{length, a, b, _version[a], _version[b]});
        std::push_heap(_heap.begin(), _heap.end(), Later{});
    }
}

// A run may wrap past the last edge: if edges 4, 0 and 1 of 5 face q, first is 4 and last is (4 +
// 3 - 1) % 5 = 1. Two separate runs are refused because the union would enclose a gap.
bool NavRegionMerger::RunInto(std::int32_t p, std::int32_t q, int& first, int& last) const {
    const int n = static_cast<int>(_polygons[p].Vertices.size());
    int inRun = 0;
    first = -1;
    for (int e = 0; e < n; ++e) {
        if (Across(p, e) != q) continue;
        ++inRun;
        if (Across(p, (e + n - 1) % n) != q) {
            if (first >= 0) return false;  // a second run
            first = e;
        }
    }
    if (first < 0) return false;  // none, or the whole border
    last = (first + inRun - 1) % n;
    for (int e = first, k = 0; k < inRun; ++k, e = (e + 1) % n)
        if (Across(p, e) != q) return false;
    return true;
}

bool NavRegionMerger::TryMerge(std::int32_t p, std::int32_t q) {
    Polygon &P = _polygons[p], &Q = _polygons[q];
    if (static_cast<int>(P.Triangles.size() + Q.Triangles.size()) > _maxTriangles) return false;
    // Each triangle is held against P's normal, since Q's were only matched to Q's own; otherwise
    // small tilts could add up from merge to merge.
    for (std::int32_t t : Q.Triangles)
        if (glm::dot(_graph->Node(t).Normal, P.Normal) < kSamePlaneCos) return false;
    int i, j, k, l;
    if (!RunInto(p, q, i, j) || !RunInto(q, p, k, l)) return false;
    const int np = static_cast<int>(P.Vertices.size()), nq = static_cast<int>(Q.Vertices.size());
    // P's run goes from P[i] to P[j + 1]; Q's the other way, from Q[k] = P[j + 1] to Q[l + 1] = P[i].
    if (Q.Vertices[k] != P.Vertices[(j + 1) % np] || Q.Vertices[(l + 1) % nq] != P.Vertices[i]) return false;
    // Only the two corners where the borders meet can turn the wrong way.
    const auto vertices = _graph->Vertices();
    auto at = [&](const Polygon& polygon, int index, int size) {
        return vertices[polygon.Vertices[(index + size) % size]];
    };
    if (!TurnsLeftOrStraight(at(P, i - 1, np), at(P, i, np), at(Q, l + 2, nq), P.Normal) ||
        !TurnsLeftOrStraight(at(Q, k - 1, nq), at(Q, k, nq), at(P, j + 2, np), P.Normal))
        return false;
    Polygon& joined = _joined;  // kept between merges, for its storage
    joined.Vertices.clear();
    joined.Owners.clear();
    joined.Slots.clear();
    joined.Normal = P.Normal;
    auto take = [&](const Polygon& from, int begin, int end, int size) {  // edges begin .. end - 1, cyclic
        for (int e = begin; e != end; e = (e + 1) % size) {
            joined.Vertices.push_back(from.Vertices[e]);
            joined.Owners.push_back(from.Owners[e]);
            joined.Slots.push_back(from.Slots[e]);
        }
    };
    // P's edges after the run, then Q's after its own. Two triangles sharing P's edge 1 and Q's
    // edge 0 give P's edges 2 and 0, then Q's 1 and 2: a quad. Straight corners are kept, as each
    // edge needs its own owner and slot.
    take(P, (j + 1) % np, i, np);
    take(Q, (l + 1) % nq, k, nq);
    if (joined.Vertices.size() < 3) return false;
    // Nothing can refuse the merge from here on, so P may be taken apart. _joined.Triangles is
    // empty before this swap, and P's emptied list goes back into it below.
    joined.Triangles.swap(P.Triangles);
    joined.Triangles.insert(joined.Triangles.end(), Q.Triangles.begin(), Q.Triangles.end());
    for (std::int32_t t : Q.Triangles) _polygonOf[t] = p;
    std::swap(P, joined);
    Q = Polygon{};
    ++_version[p];
    // Candidates carry versions from 0 up, so -1 matches none of them and also marks the slot as
    // dead for Merge.
    _version[q] = -1;
    return true;
}

}  // namespace tavrill

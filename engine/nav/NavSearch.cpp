#include "engine/nav/NavSearch.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/nav/NavGraph.h"

namespace tavrill {

namespace {

constexpr float kArcShareOfWeight = 0.65f;
constexpr std::int32_t kHeapArity = 4;  // a shallower heap than a binary one: fewer moves per pop

// acos by a cubic (Abramowitz and Stegun 4.4.45), less the cubic's largest
// error so it never overshoots; cheaper than std::acos, which counts with
// three estimates an expansion.
float AngleOfCosine(float x) {
    x = std::clamp(x, -1.0f, 1.0f);
    float a = std::abs(x);
    float angle = std::sqrt(1.0f - a) * (1.5707288f + a * (-0.2121144f + a * (0.0742610f - 0.0187293f * a)));
    angle = x < 0.0f ? 3.14159265f - angle : angle;
    return std::max(0.0f, angle - 7e-5f);
}

// Point of portal ab nearest the line from `from` to `to`, kept on the portal.
glm::vec3 PortalCrossing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d1 = b - a, d2 = to - from, r = a - from;
    float aa = glm::dot(d1, d1), bb = glm::dot(d1, d2), cc = glm::dot(d1, r);
    float ee = glm::dot(d2, d2), ff = glm::dot(d2, r);
    float denom = aa * ee - bb * bb;
    float s = denom > 1e-12f * aa * ee ? (bb * ff - cc * ee) / denom : 0.5f;
    return a + std::clamp(s, 0.0f, 1.0f) * d1;
}

}  // namespace

void NavSearch::Prepare(int regionCount) {
    if (static_cast<int>(_state.size()) < regionCount) {
        _state.resize(regionCount, RegionState{glm::vec3(0.0f), 0.0f, -1, -1, 0, -1});
        _heap.resize(regionCount);
    }
    if (++_stamp == 0) {  // wrapped: old stamps could read as fresh
        for (RegionState& s : _state) s.stamp = 0;
        _stamp = 1;
    }
    _heapSize = 0;
    _expanded = 0;
    _closed.clear();
}

NavSearchOutcome NavSearch::Run(const NavGraph& graph, int start, const glm::vec3& startPoint, int goal,
                                const glm::vec3& goalPoint, const NavSearchOptions& options, NavCorridor& corridor) {
    assert(start >= 0 && start < graph.NodeCount() && goal >= 0 && goal < graph.NodeCount() &&
           "NavSearch::Run: start and goal must be nodes of the graph (look them up with ClosestNode)");
    const NavRegions& regions = graph.Regions();
    Prepare(regions.Count());
    corridor.StartNode = start;
    corridor.StartPoint = startPoint;
    corridor.EndNode = goal;
    corridor.EndPoint = goalPoint;
    corridor.Portals.clear();
    const int startRegion = regions.RegionOf(start), goalRegion = regions.RegionOf(goal);
    const NavRegions::Portal* portals = regions.Portals();
    const float weight = options.HeuristicWeight;
    // The arc is nearly the true walk, where the straight line falls short of
    // it across a planet, so it takes only part of the weight's push: all of
    // it makes corridors greedy (2.5% over the great circle on the benchmark
    // planet, against 1.6% with part), none of it nearly quadruples the
    // expansions over the planet's many near-equal ways.
    const float arcWeight = 1.0f + kArcShareOfWeight * (weight - 1.0f);
    const float coreRadius = regions.CoreRadius();
    const glm::vec3 coreCentre = regions.CoreCentre();
    const glm::vec3 goalDirection = coreRadius > 0.0f ? glm::normalize(goalPoint - coreCentre) : glm::vec3(0.0f);
    auto estimate = [&](const glm::vec3& p) {
        float h = weight * glm::distance(p, goalPoint);
        if (coreRadius > 0.0f) {
            glm::vec3 out = p - coreCentre;
            float cosine = glm::dot(out, goalDirection) / std::sqrt(glm::dot(out, out));
            h = std::max(h, arcWeight * coreRadius * AngleOfCosine(cosine));
        }
        return h;
    };

    _state[startRegion] = RegionState{startPoint, 0.0f, -1, -1, _stamp, -1};
    Push(startRegion, estimate(startPoint));
    while (_heapSize > 0) {
        std::int32_t region = Pop();
        if (region == goalRegion) {
            TraceBack(goalRegion, corridor);
            return NavSearchOutcome::Reached;
        }
        const NavRegions::Region& here = regions.At(region);
        if (_expanded + static_cast<int>(here.TriangleCount) > options.MaxExpandedNodes) break;
        _expanded += static_cast<int>(here.TriangleCount);
        _closed.push_back(region);
        const glm::vec3 entry = _state[region].entry;
        const float g = _state[region].g;
        for (std::uint32_t p = here.FirstPortal; p < here.FirstPortal + here.PortalCount; ++p) {
            const NavRegions::Portal& portal = portals[p];
            const std::int32_t next = portal.Neighbour;
            RegionState& s = _state[next];
            bool fresh = s.stamp != _stamp;
            if (!fresh && s.heapIndex < 0) continue;  // closed
            glm::vec3 cross = PortalCrossing(portal.A, portal.B, entry, goalPoint);
            float ng = g + glm::distance(entry, cross);
            if (fresh) {
                s = RegionState{cross, ng, static_cast<std::int32_t>(p), region, _stamp, -1};
                Push(next, ng + estimate(cross));
            } else if (ng < s.g) {
                s.entry = cross;
                s.g = ng;
                s.parentPortal = static_cast<std::int32_t>(p);
                s.parent = region;
                Decrease(next, ng + estimate(cross));
            }
        }
    }
    EndNearestGoal(graph, startRegion, goalPoint, corridor);
    return NavSearchOutcome::Partial;
}

// The end of a partial corridor: the point nearest the goal on any region
// the search got through (the start's when it got through none).
void NavSearch::EndNearestGoal(const NavGraph& graph, int startRegion, const glm::vec3& goalPoint,
                               NavCorridor& corridor) {
    if (_closed.empty()) _closed.push_back(startRegion);
    float best = std::numeric_limits<float>::max();
    std::int32_t bestRegion = startRegion;
    for (std::int32_t region : _closed)
        for (std::int32_t node : graph.Regions().Triangles(region)) {
            glm::vec3 point = graph.ClosestPointOnNode(node, goalPoint);
            float d = glm::distance(point, goalPoint);
            if (d < best) {
                best = d;
                bestRegion = region;
                corridor.EndNode = node;
                corridor.EndPoint = point;
            }
        }
    TraceBack(bestRegion, corridor);
}

void NavSearch::TraceBack(std::int32_t end, NavCorridor& corridor) const {
    corridor.Portals.clear();
    for (std::int32_t r = end; _state[r].parentPortal >= 0; r = _state[r].parent)
        corridor.Portals.push_back(_state[r].parentPortal);
    std::reverse(corridor.Portals.begin(), corridor.Portals.end());
}

void NavSearch::Push(std::int32_t region, float f) {
    std::int32_t index = _heapSize++;
    Place(index, HeapEntry{f, region});
    SiftUp(index);
}

void NavSearch::Decrease(std::int32_t region, float f) {
    std::int32_t index = _state[region].heapIndex;
    _heap[index].f = f;
    SiftUp(index);
}

std::int32_t NavSearch::Pop() {
    std::int32_t top = _heap[0].region;
    _state[top].heapIndex = -1;
    if (--_heapSize > 0) {
        Place(0, _heap[_heapSize]);
        SiftDown(0);
    }
    return top;
}

void NavSearch::SiftUp(std::int32_t index) {
    HeapEntry entry = _heap[index];
    while (index > 0) {
        std::int32_t parent = (index - 1) / kHeapArity;
        if (_heap[parent].f <= entry.f) break;
        Place(index, _heap[parent]);
        index = parent;
    }
    Place(index, entry);
}

void NavSearch::SiftDown(std::int32_t index) {
    HeapEntry entry = _heap[index];
    for (;;) {
        std::int32_t first = kHeapArity * index + 1;
        if (first >= _heapSize) break;
        std::int32_t last = std::min(first + kHeapArity, _heapSize), child = first;
        for (std::int32_t c = first + 1; c < last; ++c)
            if (_heap[c].f < _heap[child].f) child = c;
        if (_heap[child].f >= entry.f) break;
        Place(index, _heap[child]);
        index = child;
    }
    Place(index, entry);
}

}  // namespace tavrill

#include "engine/nav/NavSearch.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/nav/NavGraph.h"

namespace tavrill {

namespace {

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

void NavSearch::Prepare(int nodeCount) {
    if (static_cast<int>(_state.size()) < nodeCount) {
        _state.resize(nodeCount, NodeState{glm::vec3(0.0f), 0.0f, -1, 0, -1, 0});
        _heap.resize(nodeCount);
    }
    if (++_stamp == 0) {  // wrapped: old stamps could read as fresh
        for (NodeState& s : _state) s.stamp = 0;
        _stamp = 1;
    }
    _heapSize = 0;
    _expanded = 0;
}

NavSearchOutcome NavSearch::Run(const NavGraph& graph, int start, const glm::vec3& startPoint, int goal,
                                const glm::vec3& goalPoint, const NavSearchOptions& options,
                                std::vector<std::int32_t>& corridor) {
    assert(start >= 0 && start < graph.NodeCount() && goal >= 0 && goal < graph.NodeCount() &&
           "NavSearch::Run: start and goal must be nodes of the graph (look them up with ClosestNode)");
    corridor.clear();
    Prepare(graph.NodeCount());
    const NavGraph::Link* links = graph.Links();
    const float weight = options.HeuristicWeight;

    _state[start] = NodeState{startPoint, 0.0f, -1, _stamp, -1, 0};
    Push(start, weight * glm::distance(startPoint, goalPoint));
    std::int32_t nearest = start;
    float nearestDistance = glm::distance(startPoint, goalPoint);

    while (_heapSize > 0) {
        std::int32_t node = Pop();
        if (node == goal) {
            TraceBack(goal, corridor);
            return NavSearchOutcome::Reached;
        }
        const NodeState& here = _state[node];
        const glm::vec3 entry = here.entry;
        const float g = here.g;
        float d = glm::distance(entry, goalPoint);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = node;
        }
        if (++_expanded >= options.MaxExpandedNodes) break;
        const NavGraph::Link& link = links[node];
        for (int k = 0; k < 3; ++k) {
            std::int32_t next = link.Neighbours[k];
            if (next < 0) continue;
            NodeState& s = _state[next];
            bool fresh = s.stamp != _stamp;
            if (!fresh && s.heapIndex < 0) continue;  // closed
            glm::vec3 cross = PortalCrossing(link.Corners[k], link.Corners[k == 2 ? 0 : k + 1], entry, goalPoint);
            float ng = g + glm::distance(entry, cross);
            if (fresh) {
                s = NodeState{cross, ng, node, _stamp, -1, 0};
                Push(next, ng + weight * glm::distance(cross, goalPoint));
            } else if (ng < s.g) {
                s.entry = cross;
                s.g = ng;
                s.parent = node;
                Decrease(next, ng + weight * glm::distance(cross, goalPoint));
            }
        }
    }
    TraceBack(nearest, corridor);
    return NavSearchOutcome::Partial;
}

void NavSearch::TraceBack(std::int32_t end, std::vector<std::int32_t>& corridor) const {
    for (std::int32_t n = end; n >= 0; n = _state[n].parent) corridor.push_back(n);
    std::reverse(corridor.begin(), corridor.end());
}

void NavSearch::Push(std::int32_t node, float f) {
    std::int32_t index = _heapSize++;
    Place(index, HeapEntry{f, node});
    SiftUp(index);
}

void NavSearch::Decrease(std::int32_t node, float f) {
    std::int32_t index = _state[node].heapIndex;
    _heap[index].f = f;
    SiftUp(index);
}

std::int32_t NavSearch::Pop() {
    std::int32_t top = _heap[0].node;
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
        std::int32_t parent = (index - 1) / 2;
        if (_heap[parent].f <= entry.f) break;
        Place(index, _heap[parent]);
        index = parent;
    }
    Place(index, entry);
}

void NavSearch::SiftDown(std::int32_t index) {
    HeapEntry entry = _heap[index];
    for (;;) {
        std::int32_t child = 2 * index + 1;
        if (child >= _heapSize) break;
        if (child + 1 < _heapSize && _heap[child + 1].f < _heap[child].f) ++child;
        if (_heap[child].f >= entry.f) break;
        Place(index, _heap[child]);
        index = child;
    }
    Place(index, entry);
}

}  // namespace tavrill

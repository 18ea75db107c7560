#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace tavrill {

class NavGraph;

enum class NavSearchOutcome {
    Reached,  // the corridor ends on the goal node
    Partial,  // goal unreachable or the expansion cap was hit: ends on the reached node nearest the goal
};

struct NavSearchOptions {
    int MaxExpandedNodes = 8192;  // caps the work one impossible request can cost a frame
    // Above 1 the search trusts the straight-line estimate more: far fewer
    // expansions, slightly longer corridors (the funnel takes most of it back).
    // 1.2 expands a third fewer nodes than 1 on the flat benchmark arena and
    // keeps its paths within about 2.5% of the reference's on average.
    float HeuristicWeight = 1.2f;
};

// A* over a graph's nodes. A node is entered where its portal comes nearest
// the straight line to the goal, and costs are distances between those entry
// points, so open ground gives straight corridors (centre-to-centre costs
// would zig-zag like a grid walk). Keeps its node state between searches and tells
// fresh from stale entries by a generation stamp, so a query clears nothing.
class NavSearch {
public:
    // Fills corridor with the nodes from start to the end node, in order.
    NavSearchOutcome Run(const NavGraph& graph, int start, const glm::vec3& startPoint, int goal,
                         const glm::vec3& goalPoint, const NavSearchOptions& options,
                         std::vector<std::int32_t>& corridor);
    int LastExpandedCount() const { return _expanded; }

private:
    struct NodeState {
        glm::vec3 entry;  // where the best way so far crosses into the node
        float g;
        std::int32_t parent;
        std::uint32_t stamp;
        std::int32_t heapIndex;  // -1 once closed
        std::int32_t unused;
    };
    struct HeapEntry {
        float f;
        std::int32_t node;
    };

    void Prepare(int nodeCount);
    void Push(std::int32_t node, float f);
    void Decrease(std::int32_t node, float f);
    std::int32_t Pop();
    void SiftUp(std::int32_t index);
    void SiftDown(std::int32_t index);
    void Place(std::int32_t index, const HeapEntry& entry) {
        _heap[index] = entry;
        _state[entry.node].heapIndex = index;
    }
    void TraceBack(std::int32_t end, std::vector<std::int32_t>& corridor) const;

    std::vector<NodeState> _state;
    std::vector<HeapEntry> _heap;
    std::int32_t _heapSize = 0;
    std::uint32_t _stamp = 0;
    int _expanded = 0;
};

}  // namespace tavrill

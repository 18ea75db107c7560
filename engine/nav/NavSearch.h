#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavRegions.h"

namespace tavrill {

class NavGraph;

enum class NavSearchOutcome {
    Reached,  // the corridor ends on the goal node
    Partial,  // goal unreachable or the expansion cap was hit: ends on the reached node nearest the goal
};

struct NavSearchOptions {
    // Caps the work one impossible request can cost a frame, in triangles. The
    // search expands whole regions (up to NavRegions::kMaxTriangles each) and
    // stops before one that would take it past the cap.
    int MaxExpandedNodes = 8192;
    // Above 1 the search trusts its estimate more: fewer expansions, slightly
    // longer corridors (the funnel takes most of it back).
    float HeuristicWeight = 1.2f;
};

// What a search hands the funnel: the region portals crossed on the way
// from the start node to the end node, in order.
struct NavCorridor {
    int StartNode = -1, EndNode = -1;
    glm::vec3 StartPoint{0.0f}, EndPoint{0.0f};
    std::vector<std::int32_t> Portals;  // into NavRegions::PortalAt
};

// A* over a graph's regions. A region is entered where its portal comes
// nearest the straight line to the goal, and costs are distances between
// those entry points, so open ground gives straight corridors. The estimate
// is the larger of the straight line and the arc round the core of a planet
// (see NavRegions::CoreRadius). Keeps its region state between searches and
// tells fresh from stale entries by a generation stamp, so a query clears nothing.
class NavSearch {
public:
    NavSearchOutcome Run(const NavGraph& graph, int start, const glm::vec3& startPoint, int goal,
                         const glm::vec3& goalPoint, const NavSearchOptions& options, NavCorridor& corridor);
    // Triangles in the regions the last search expanded.
    int LastExpandedCount() const { return _expanded; }

private:
    struct RegionState {
        glm::vec3 entry;  // where the best way so far crosses into the region
        float g;
        std::int32_t parentPortal;  // -1 at the start
        std::int32_t parent;
        std::uint32_t stamp;
        std::int32_t heapIndex;  // -1 once closed
    };
    struct HeapEntry {
        float f;
        std::int32_t region;
    };

    void Prepare(int regionCount);
    void Push(std::int32_t region, float f);
    void Decrease(std::int32_t region, float f);
    std::int32_t Pop();
    void SiftUp(std::int32_t index);
    void SiftDown(std::int32_t index);
    void Place(std::int32_t index, const HeapEntry& entry) {
        _heap[index] = entry;
        _state[entry.region].heapIndex = index;
    }
    void TraceBack(std::int32_t end, NavCorridor& corridor) const;
    void EndNearestGoal(const NavGraph& graph, int startRegion, const glm::vec3& goalPoint, NavCorridor& corridor);

    std::vector<RegionState> _state;
    std::vector<HeapEntry> _heap;
    std::vector<std::int32_t> _closed;
    std::int32_t _heapSize = 0;
    std::uint32_t _stamp = 0;
    int _expanded = 0;
};

}  // namespace tavrill

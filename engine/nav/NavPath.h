#pragma once
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

inline constexpr std::uint32_t kAllNavGraphs = 0xffffffffu;

enum class NavPathStatus {
    Complete,  // ends on the goal's node (the nearest node when the goal is off the mesh)
    Partial,   // the goal was unreachable or too far for the expansion cap: ends as near as it got
    Failed,    // no graph under the mask has a node: no points
};

// Where to search from and to, and on which graphs.
struct NavQuery {
    glm::vec3 Start{0.0f};
    glm::vec3 Goal{0.0f};
    std::uint32_t GraphMask = kAllNavGraphs;  // bit i allows graph i; the start's graph is searched
    bool SplitAtPortals = false;              // add a point on every crossed edge (for curved ground)
    int MaxExpandedNodes = 0;                 // 0: the service's default cap
};

struct NavPath {
    NavPathStatus Status = NavPathStatus::Failed;
    int Graph = -1;
    std::vector<glm::vec3> Points;    // on the mesh, from the start's nearest point to the end
    std::vector<std::int32_t> Nodes;  // the corridor of nodes the points run through
    int ExpandedNodes = 0;

    bool Found() const { return Status != NavPathStatus::Failed; }
    bool IsPartial() const { return Status == NavPathStatus::Partial; }
    float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < Points.size(); ++i) length += glm::distance(Points[i - 1], Points[i]);
        return length;
    }
};

}  // namespace tavrill

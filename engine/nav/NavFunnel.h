#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

class NavGraph;

// Straightens a corridor of nodes into the shortest path through it. The
// corridor is unfolded into one plane, triangle by triangle about each
// shared edge, so the funnel works on curved ground as on flat: distances
// within every triangle are kept, and each corner of the result is a real
// mesh vertex.
class NavFunnel {
public:
    // start lies on corridor.front(), goal on corridor.back(). With
    // splitAtPortals a point is added on every crossed portal, so consecutive
    // points share a triangle and the path never leaves a curved surface.
    void Run(const NavGraph& graph, std::span<const std::int32_t> corridor, const glm::vec3& start,
             const glm::vec3& goal, bool splitAtPortals, std::vector<glm::vec3>& points);

private:
    struct Portal {
        glm::vec2 left, right;
        glm::vec3 left3, right3;
    };
    struct Apex {
        int portal;
        glm::vec2 at;
        glm::vec3 at3;
    };

    void Unfold(const NavGraph& graph, std::span<const std::int32_t> corridor, const glm::vec3& start,
                const glm::vec3& goal);
    void PullString();
    void AddApex(const Apex& apex);
    void Emit(std::vector<glm::vec3>& points, const glm::vec3& p) const;
    void EmitSplit(std::vector<glm::vec3>& points) const;

    std::vector<Portal> _portals;  // [0] the start, then the shared edges, last the goal
    std::vector<Apex> _apexes;
};

}  // namespace tavrill

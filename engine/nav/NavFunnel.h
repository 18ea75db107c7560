#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

class NavGraph;
struct NavCorridor;

// Straightens a corridor of region portals into the shortest path through
// it. The corridor is unfolded into one plane, region by region about each
// portal, so the funnel works on curved ground as on flat: distances within
// every region are kept, and each corner of the result is a real mesh vertex.
// Then it walks the path through the triangles to list the nodes it crosses.
class NavFunnel {
public:
    // With splitAtPortals a point is added on every crossed triangle edge, so
    // consecutive points share a triangle and the path never leaves a curved surface.
    void Run(const NavGraph& graph, const NavCorridor& corridor, bool splitAtPortals, std::vector<glm::vec3>& points,
             std::vector<std::int32_t>& nodes);

private:
    struct Portal {
        glm::vec2 left, right;
        glm::vec3 left3, right3;
    };
    struct Apex {
        int firstPortal;  // a bend found again on a later portal spans every portal between
        int portal;
        glm::vec2 at;
        glm::vec3 at3;
    };

    void Unfold(const NavGraph& graph, const NavCorridor& corridor);
    void PullString();
    void AddApex(const Apex& apex);
    void FindCrossings();
    void WalkTriangles(const NavGraph& graph, const NavCorridor& corridor, std::vector<glm::vec3>* split,
                       std::vector<std::int32_t>& nodes);
    // Where the path crosses into or out of a region: the triangle on this
    // side, the point, the vertex it is on or -1, and the edge's vertices
    // (the same for the start and the end, which cross no edge).
    struct Crossing {
        int node;
        glm::vec3 point;
        int vertex;
        std::uint32_t first, last;
    };
    void Walk(const NavGraph& graph, int region, const Crossing& entry, const Crossing& exit,
              std::vector<glm::vec3>* split, std::vector<std::int32_t>& nodes);
    int WalkLine(const NavGraph& graph, int region, const Crossing& entry, const Crossing& exit,
                 std::vector<glm::vec3>* split, std::vector<std::int32_t>& nodes);
    template <class Goal>
    bool Rotate(const NavGraph& graph, int from, int corner, std::vector<std::int32_t>& nodes, Goal&& reached);
    void ConnectWithin(const NavGraph& graph, int from, int to, std::vector<std::int32_t>& nodes);

    std::vector<Portal> _portals;  // [0] the start, then the corridor's portals, last the end
    std::vector<Apex> _apexes;
    std::vector<float> _crossings;       // per portal: where the path crosses it, 0 at its right end, 1 at its left
    std::vector<std::int32_t> _reached;  // scratch for ConnectWithin: node, then the index it came from
    std::vector<std::uint32_t> _seen;    // ConnectWithin's stamp per node
    std::uint32_t _seenStamp = 0;
};

}  // namespace tavrill

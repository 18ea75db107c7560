#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace tavrill {

class NavGraph;

// Joins a graph's triangles into flat convex polygons, the pair with the
// longest shared border first, so open ground ends up in a few large
// pieces (a grid of cells in rectangles) rather than strips.
class NavRegionMerger {
public:
    static constexpr float kSamePlaneCos = 0.99999f;  // about 0.25 degrees between normals of one polygon

    struct Polygon {
        // Border, counter-clockwise about Normal: edge i runs from Vertices[i]
        // to Vertices[i + 1] along slot Slots[i] of triangle Owners[i].
        std::vector<std::uint32_t> Vertices;
        std::vector<std::int32_t> Owners;
        std::vector<int> Slots;
        std::vector<std::int32_t> Triangles;
        glm::vec3 Normal{0.0f};  // its first triangle's; every other one faces within a fraction of a degree
    };

    // Polygons of at most maxTriangles each, in the order of their first triangle.
    std::vector<Polygon> Merge(const NavGraph& graph, int maxTriangles);

private:
    struct Candidate {
        float length;
        std::int32_t p, q;
        int versionP, versionQ;
    };
    void PushCandidates(std::int32_t p);
    bool TryMerge(std::int32_t p, std::int32_t q);
    // First and last edge of p's border run into q, or false when there is none or several.
    bool RunInto(std::int32_t p, std::int32_t q, int& first, int& last) const;
    std::int32_t Across(std::int32_t p, int edge) const;

    const NavGraph* _graph = nullptr;
    int _maxTriangles = 0;
    std::vector<Polygon> _polygons;
    std::vector<std::int32_t> _polygonOf;  // per triangle
    std::vector<int> _version;             // -1 once merged into another
    std::vector<Candidate> _heap;
    std::vector<std::pair<std::int32_t, float>> _borders;  // scratch: a polygon's neighbours and shared lengths
    Polygon _joined;                                       // scratch: the union being tried
};

}  // namespace tavrill

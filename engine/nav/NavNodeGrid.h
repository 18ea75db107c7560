#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace tavrill {

// Uniform grid over a graph's triangles, so the node nearest to a point is
// found by looking at a few cells instead of every triangle.
class NavNodeGrid {
public:
    // corners: three world positions per node, node after node.
    void Build(std::span<const glm::vec3> corners);

    // Node whose triangle is nearest to p, and the nearest point on it; -1 when empty.
    int Closest(const glm::vec3& p, glm::vec3& closestPoint) const;

private:
    glm::ivec3 CellOf(const glm::vec3& p) const;
    int CellIndex(int x, int y, int z) const { return (z * _dims.y + y) * _dims.x + x; }

    std::vector<glm::vec3> _corners;
    std::vector<std::uint32_t> _cellStart;  // cell i holds _items[_cellStart[i] .. _cellStart[i + 1])
    std::vector<std::int32_t> _items;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    glm::ivec3 _dims{0};
    float _cellSize = 1.0f;
};

}  // namespace tavrill

#pragma once
// The reference our path queries are measured against: a Detour navmesh
// built by Recast from the same triangles. Benchmark only; the game never
// links it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace tavrill {

class DetourReference {
public:
    DetourReference();
    ~DetourReference();
    // Builds from an indexed Y-up mesh; false if Recast or Detour refused it.
    [[nodiscard]] bool Build(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    int PolygonCount() const;
    // Nearest polygons, corridor and straight path: one full query. Returns
    // the path's length, or a negative value when it found none.
    float Query(const glm::vec3& start, const glm::vec3& goal);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace tavrill {

// A triangle mesh, for fixed or kinematic geometry such as walls and arenas.
// Costly next to the analytic shapes: prefer a sphere or box where one fits.
class MeshCollider : public Collider {
public:
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
        _vertices = std::move(vertices);
        _indices = std::move(indices);
        ShapeChanged();
    }
    ColliderShape Shape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Mesh;
        shape.vertices = &_vertices;
        shape.indices = &_indices;
        return shape;
    }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace tavrill {

// The plain geometry of a collider in its object's local space, before the
// object's scale; the world turns it into the physics library's shape.
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box, Mesh };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;
    float height = 2.0f;                                  // capsule: end to end, caps included
    int direction = 1;                                    // capsule axis: 0 X, 1 Y, 2 Z
    glm::vec3 size{1.0f};                                 // box: full extents
    const std::vector<glm::vec3>* vertices = nullptr;     // mesh
    const std::vector<std::uint32_t>* indices = nullptr;  // mesh: three per triangle
};

}  // namespace tavrill

#pragma once
#include <glm/vec3.hpp>

namespace tavrill {

class Collider;

// The first thing a ray met.
struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;  // from the ray's origin, in world units
    tavrill::Collider* Collider = nullptr;
};

}  // namespace tavrill

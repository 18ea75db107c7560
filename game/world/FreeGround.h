#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace tavrill {

// Where a hero can stand. A point is taken when no building stands on it
// (the horizontal reach of its model) and no solid collider other than the
// planet's own ground and sea fills the space of a standing body there.
class FreeGround {
public:
    static constexpr float kBodyRadius = 0.45f;  // metres kept between the hero's centre and an obstacle
    static constexpr float kSearchStep = 0.5f;   // metres between two rings of candidate points
    static constexpr int kSearchRings = 30;

    // Reads the buildings of the active scene and the physics world as they are now.
    FreeGround();

    bool IsFree(const glm::vec3& position) const;
    // The position itself when free, else the nearest free point on the
    // same sphere (rings of growing radius round it); the position when
    // nothing within reach is free.
    glm::vec3 Nearest(const glm::vec3& position) const;

private:
    struct Footprint {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    bool HitsSolid(const glm::vec3& position) const;
    std::vector<Footprint> _buildings;
};

}  // namespace tavrill

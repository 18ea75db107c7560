#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace tavrill {

// A path (or a bridge over the sea) along the great circle between two spots
// of the planet, built when created. Like a land, it carries a probe collider
// under the walking sphere, so the hero walks it dry-shod.
class PlanetPath : public Component {
public:
    float FromLatitude = 0.0f;  // degrees
    float FromLongitude = 0.0f;
    float ToLatitude = 0.0f;
    float ToLongitude = 10.0f;
    float Width = 2.0f;          // degrees across
    float SphereRadius = 19.5f;  // the walking sphere
    float Height = 0.05f;        // above the walking sphere
    glm::vec4 Color{0.78f, 0.66f, 0.45f, 1.0f};

    void Awake() override;
};

}  // namespace tavrill

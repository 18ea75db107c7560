#pragma once
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace tavrill {

// The ground of a land: a spherical cap around a latitude and longitude,
// built when the land is created. Its collider lies just under the walking
// sphere, so the hero's water probe finds land here and sea elsewhere.
// The object sits at the planet centre, so scaling it grows the land out of the ground.
class LandSurface : public Component {
public:
    float Latitude = 0.0f;       // degrees
    float Longitude = 0.0f;      // degrees
    float AngularSize = 20.0f;   // degrees from the centre of the land to its shore
    float SphereRadius = 19.5f;  // the walking sphere
    float Height = 0.03f;        // the grass above the walking sphere
    float SkirtDepth = 1.2f;     // the shore dropping into the sea
    glm::vec4 Color{0.45f, 0.72f, 0.33f, 1.0f};
    float ColorNoise = 0.08f;
    int Seed = 1;
    bool Walkable = true;  // adds the probe collider

    void Awake() override;
    // The middle of the grown land's ground, in the world.
    glm::vec3 CenterPoint() const;
};

}  // namespace tavrill

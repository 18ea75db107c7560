#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

// A spot on a planet authored as latitude and longitude (degrees) and height
// above the surface. Latitude 90 is +Y; at latitude 0, longitude 0 is +Z and
// longitude 90 is +X.
struct SpherePlacement {
    glm::vec3 Centre{0.0f};
    float Radius = 1.0f;
    float Latitude = 0.0f;
    float Longitude = 0.0f;
    float Height = 0.0f;  // above the surface
    float Yaw = 0.0f;     // degrees about the local up, from facing north
};

struct SurfacePose {
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

glm::vec3 SphereDirection(float latitudeDegrees, float longitudeDegrees);
// Position = centre + direction * (radius + height); the rotation stands the
// object upright (its +Y along the direction) facing north turned by yaw.
SurfacePose PlaceOnSphere(const SpherePlacement& placement);

}  // namespace tavrill

/*
 * Turns a latitude and longitude spot into a world-space position and an upright rotation;
 * PlaceOnSphere takes its up axis from SphereDirection and derives north from the same angles.
 */
#include "engine/assets/SpherePlacement.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace tavrill {

glm::vec3 SphereDirection(float latitudeDegrees, float longitudeDegrees) {
    const float lat = latitudeDegrees * Math::kDeg2Rad;
    const float lon = longitudeDegrees * Math::kDeg2Rad;
    return {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}

SurfacePose PlaceOnSphere(const SpherePlacement& p) {
    const float lat = p.Latitude * Math::kDeg2Rad;
    const float lon = p.Longitude * Math::kDeg2Rad;
    const glm::vec3 up = SphereDirection(p.Latitude, p.Longitude);
    // The derivative of the direction by latitude: a unit tangent that exists at the poles too.
    const glm::vec3 north{-std::sin(lat) * std::sin(lon), std::cos(lat), -std::sin(lat) * std::cos(lon)};
    SurfacePose pose;
    pose.Position = p.Centre + up * (p.Radius + p.Height);
    // The right factor applies first: the object is stood up facing north, then turned about up,
    // so yaw never tilts it.
    pose.Rotation = Math::AngleAxis(p.Yaw, up) * Math::LookRotation(north, up);
    return pose;
}

}  // namespace tavrill

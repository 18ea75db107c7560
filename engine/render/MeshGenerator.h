#pragma once
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace tavrill {

// A land or an arena on a planet: the part of a sphere of radius
// sphereRadius within angularRadius of `center`, raised by `height`.
struct CapPatchDesc {
    glm::vec3 center{0.0f, 1.0f, 0.0f};  // direction from the planet's centre
    float angularRadius = 0.5f;          // radians
    float sphereRadius = 10.0f;
    float height = 0.0f;  // surface above the sphere
    int rings = 8;
    int segments = 32;
    float skirtDepth = 0.0f;      // side dropping from the rim below the sphere (0: none)
    float wallHeight = 0.0f;      // wall rising around the rim (0: none)
    float wallThickness = 0.02f;  // radians
    glm::vec4 color{0.45f, 0.72f, 0.33f, 1.0f};
    glm::vec4 wallColor{0.55f, 0.5f, 0.45f, 1.0f};
    float colorNoise = 0.0f;  // per-face brightness jitter, 0..1
    std::uint32_t seed = 1;
};

// Flat-shaded primitives centred on the origin, one colour per mesh (tint them
// or recolour faces afterwards). Every one but the cap patch is closed.
namespace MeshGenerator {
Mesh Icosphere(float radius = 0.5f, int subdivisions = 2, const glm::vec4& color = glm::vec4(1.0f));
Mesh UvSphere(float radius = 0.5f, int segments = 16, int rings = 8, const glm::vec4& color = glm::vec4(1.0f));
Mesh Box(const glm::vec3& size = glm::vec3(1.0f), const glm::vec4& color = glm::vec4(1.0f));
// Upright along +Y, from -height/2 to +height/2.
Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 12, const glm::vec4& color = glm::vec4(1.0f));
Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 12, const glm::vec4& color = glm::vec4(1.0f));
// height includes both round ends.
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 4,
             const glm::vec4& color = glm::vec4(1.0f));
// Lying in the XZ plane.
Mesh Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int majorSegments = 16, int minorSegments = 8,
           const glm::vec4& color = glm::vec4(1.0f));
// A square facing -Z (towards a camera looking along +Z), side 1.
Mesh Quad(const glm::vec4& color = glm::vec4(1.0f));
// A disc facing -Z whose colour fades from `inner` at the centre to `outer` at the rim.
Mesh GradientDisc(const glm::vec4& inner, const glm::vec4& outer, int segments = 48);
Mesh CapPatch(const CapPatchDesc& desc);
}  // namespace MeshGenerator

}  // namespace tavrill

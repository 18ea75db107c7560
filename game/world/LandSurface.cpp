/*
 * Builds a spherical cap for drawing and, when Walkable is set, a coarser one as a collider. Awake
 * uses one description for both, so the drawn mesh must be made before height, skirt and detail
 * are changed for the probe.
 */
#include "game/world/LandSurface.h"

#include <glm/trigonometric.hpp>

#include "engine/assets/SpherePlacement.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"

namespace tavrill {

namespace {
constexpr float kProbeDepth = 0.05f;  // the collider under the walking sphere
}

// The object's scale is ignored: with the defaults the point is 19.53 from the centre even while
// the land is shrunk.
glm::vec3 LandSurface::CenterPoint() const {
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * (SphereDirection(Latitude, Longitude) * (SphereRadius + Height));
}

void LandSurface::Awake() {
    CapPatchDesc desc;
    desc.center = SphereDirection(Latitude, Longitude);
    desc.angularRadius = glm::radians(AngularSize);
    desc.sphereRadius = SphereRadius;
    desc.height = Height;
    desc.rings = 6;
    desc.segments = 28;
    desc.skirtDepth = SkirtDepth;
    desc.color = Color;
    desc.colorNoise = ColorNoise;
    desc.seed = static_cast<std::uint32_t>(Seed);
    MeshRenderer* renderer = GetGameObject()->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::make_shared<Mesh>(MeshGenerator::CapPatch(desc)));
    renderer->SetCastsShadows(false);  // ground takes shadows, it does not cast them
    if (!Walkable) return;
    // Puts the probe at 19.45 with the defaults, between the sea sphere at 19.4 and the walking
    // sphere at 19.5.
    desc.height = -kProbeDepth;
    desc.skirtDepth = 0.0f;
    desc.rings = 3;
    desc.segments = 16;
    Mesh probe = MeshGenerator::CapPatch(desc);
    std::vector<glm::vec3> vertices;
    vertices.reserve(probe.vertices.size());
    for (const MeshVertex& v : probe.vertices) vertices.push_back(v.position);
    GetGameObject()->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(probe.indices));
}

}  // namespace tavrill

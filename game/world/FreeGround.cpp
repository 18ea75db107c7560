/*
 * Finds a spot where a standing body fits on the planet. The constructor records the active
 * buildings as circles, so an instance does not know the footprint of a building that appears
 * later. IsFree tests these circles first and then asks the physics for solid colliders, and
 * Nearest tries points on growing rings until one passes. Up is measured from the world origin,
 * which is taken as the planet's centre.
 */
#include "game/world/FreeGround.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/BaseBuilding.h"
#include "game/flow/Util.h"
#include "game/ui/SceneSearch.h"

namespace tavrill {

namespace {

constexpr float kBodyHeight = 0.9f;  // metres above the feet where the body's space is probed
constexpr int kDirections = 16;

// How far a model reaches sideways from its object, in metres.
float HorizontalReach(const MeshRenderer& renderer) {
    const MeshPtr& mesh = renderer.GetMesh();
    if (!mesh) return 0.0f;
    float reach = 0.0f;
    for (const MeshVertex& v : mesh->vertices)
        reach = std::max(reach, glm::length(glm::vec2(v.position.x, v.position.z)));
    const glm::vec3 scale = renderer.GetTransform().LossyScale();
    // The larger sideways scale keeps the circle big enough for a stretched model: reach 2 with
    // scales 1 and 1.5 gives 3.
    return reach * std::max(scale.x, scale.z);
}

// The planet's own spheres (its ground and its sea) are centred on it.
bool IsPlanetSphere(const Collider& collider) {
    const auto* sphere = dynamic_cast<const SphereCollider*>(&collider);
    return sphere && glm::length(collider.GetTransform().TransformPoint(collider.Center())) < 1.0f;
}

bool IsGroundLayer(int layer) {
    return layer == Layers::Land || layer == Layers::DungeonGround || layer == Layers::Hero ||
           layer == Layers::DeadCharacter;
}

}  // namespace

FreeGround::FreeGround() {
    for (BaseBuilding* building : CollectInScene<BaseBuilding>()) {
        if (!building->GetGameObject()->ActiveInHierarchy()) continue;
        std::vector<MeshRenderer*> models;
        building->GetGameObject()->GetComponentsInChildren(models, false);
        float reach = 0.0f;
        for (MeshRenderer* model : models) reach = std::max(reach, HorizontalReach(*model));
        if (reach > 0.0f) _buildings.push_back({building->GetTransform().Position(), reach});
    }
}

bool FreeGround::HitsSolid(const glm::vec3& position) const {
    const glm::vec3 up = Math::NormalizedOrZero(position);
    std::vector<Collider*> found;
    Physics::OverlapSphere(position + up * kBodyHeight, kBodyRadius, ~0u, found, false);
    return std::any_of(found.begin(), found.end(), [](const Collider* c) {
        // Ground and character layers and the planet's spheres are left out, as they would
        // otherwise make ordinary standing places count as blocked.
        return !IsGroundLayer(c->GetGameObject()->Layer()) && !IsPlanetSphere(*c);
    });
}

bool FreeGround::IsFree(const glm::vec3& position) const {
    for (const Footprint& b : _buildings)
        if (glm::distance(b.centre, position) < b.radius + kBodyRadius) return false;
    return !HitsSolid(position);
}

glm::vec3 FreeGround::Nearest(const glm::vec3& position) const {
    if (IsFree(position)) return position;
    const float radius = glm::length(position);
    // The origin has no up direction, so callers must pass another point, as Episode::Init does.
    const glm::vec3 up = Math::NormalizedOrZero(position);
    // Near the poles the y axis is almost parallel to up and their cross product nearly vanishes,
    // so the x axis takes over.
    const glm::vec3 helper = std::abs(up.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 east = glm::normalize(glm::cross(helper, up));
    const glm::vec3 north = glm::cross(up, east);
    for (int ring = 1; ring <= kSearchRings; ++ring)
        for (int k = 0; k < kDirections; ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / kDirections;
            const glm::vec3 side = east * std::cos(angle) + north * std::sin(angle);
            // The step leaves the sphere along the tangent; normalising and scaling by radius
            // brings it back to the original height.
            const glm::vec3 candidate = glm::normalize(position + side * (kSearchStep * ring)) * radius;
            if (IsFree(candidate)) return candidate;
        }
    // With no free place on any ring, the caller gets the original, blocked position back.
    return position;
}

}  // namespace tavrill

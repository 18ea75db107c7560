/*
 * Lays a strip of quads along the shorter arc between two directions from the planet centre. Awake
 * builds it twice with the same ends and width: once above the walking sphere for drawing and once
 * below it as a collider.
 */
#include "game/world/PlanetPath.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/assets/SpherePlacement.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace tavrill {

namespace {

constexpr float kProbeDepth = 0.05f;
constexpr float kSegmentDegrees = 2.0f;

// A strip of quads along the arc at `radius`, facing away from the planet centre.
Mesh BuildStrip(const glm::vec3& from, const glm::vec3& to, float halfWidthRadians, float radius,
                const glm::vec4& color) {
    Mesh mesh;
    // Both ends must be unit vectors. Rounding can push their dot product just past 1, where acos
    // gives NaN, hence the clamp.
    float arc = glm::degrees(std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f)));
    // Rounds up, so a 9 degree arc gets 5 segments of 1.8 degrees. Very short arcs still get one.
    int segments = std::max(1, static_cast<int>(std::ceil(arc / kSegmentDegrees)));
    auto edge = [&](float t, float side) {
        glm::vec3 p = glm::normalize(Math::Slerp(from, to, t));
        // The direction of travel comes from two samples close to t; at the ends one is clamped,
        // leaving a one-sided difference.
        glm::vec3 ahead = glm::normalize(Math::Slerp(from, to, std::min(1.0f, t + 0.01f)) -
                                         Math::Slerp(from, to, std::max(0.0f, t - 0.01f)));
        glm::vec3 across = glm::normalize(glm::cross(p, ahead));
        // Turning p sideways by the half width keeps its length at 1, so both edges lie exactly on
        // the radius.
        return (p * std::cos(halfWidthRadians) + across * side * std::sin(halfWidthRadians)) * radius;
    };
    for (int i = 0; i < segments; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(segments);
        float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        glm::vec3 a = edge(t0, -1.0f), b = edge(t0, 1.0f), c = edge(t1, 1.0f), d = edge(t1, -1.0f);
        glm::vec3 outward = glm::normalize(a + b + c + d);
        auto add = [&](const glm::vec3& p, const glm::vec3& q, const glm::vec3& r) {
            // Swaps two corners when the triangle would face the planet centre.
            if (glm::dot(glm::cross(q - p, r - p), outward) >= 0.0f)
                mesh.AddTriangle(p, q, r, color);
            else
                mesh.AddTriangle(p, r, q, color);
        };
        add(a, b, c);
        add(a, c, d);
    }
    return mesh;
}

}  // namespace

void PlanetPath::Awake() {
    glm::vec3 from = SphereDirection(FromLatitude, FromLongitude);
    glm::vec3 to = SphereDirection(ToLatitude, ToLongitude);
    float halfWidth = glm::radians(Width * 0.5f);
    MeshRenderer* renderer = GetGameObject()->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::make_shared<Mesh>(BuildStrip(from, to, halfWidth, SphereRadius + Height, Color)));
    renderer->SetCastsShadows(false);
    // With the defaults the probe lies at 19.45 and the drawn strip at 19.55.
    Mesh probe = BuildStrip(from, to, halfWidth, SphereRadius - kProbeDepth, Color);
    std::vector<glm::vec3> vertices;
    vertices.reserve(probe.vertices.size());
    for (const MeshVertex& v : probe.vertices) vertices.push_back(v.position);
    GetGameObject()->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(probe.indices));
}

}  // namespace tavrill

#include "engine/render/MeshGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"

namespace tavrill::MeshGenerator {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

bool Degenerate(const vec3& a, const vec3& b, const vec3& c) {
    return glm::length(glm::cross(b - a, c - a)) <= 1e-6f * glm::length(b - a) * glm::length(c - a);
}

// Sweeps a profile around an axis. `at(u, v)` gives the point of profile
// sample v at sweep step u (u in [0, uSteps], the last equal to the first).
// Walking the profile so that the surface lies to its right seen along the
// sweep puts the faces outward (up a wall, over a top, down the far side).
Mesh Sweep(int uSteps, int vCount, const std::function<vec3(int, int)>& at, const vec4& color) {
    Mesh mesh;
    for (int u = 0; u < uSteps; ++u)
        for (int v = 0; v + 1 < vCount; ++v) {
            const vec3 p00 = at(u, v), p10 = at(u + 1, v), p01 = at(u, v + 1), p11 = at(u + 1, v + 1);
            if (!Degenerate(p00, p01, p10)) mesh.AddTriangle(p00, p01, p10, color);
            if (!Degenerate(p10, p01, p11)) mesh.AddTriangle(p10, p01, p11, color);
        }
    return mesh;
}

// Profile points are (distance from the Y axis, height), bottom to top.
Mesh Revolve(const std::vector<vec2>& profile, int segments, const vec4& color) {
    segments = std::max(segments, 3);
    return Sweep(
        segments, static_cast<int>(profile.size()),
        [&](int u, int v) {
            const float a = 2.0f * Math::kPi * static_cast<float>(u % segments) / static_cast<float>(segments);
            const vec2 p = profile[v];
            return vec3(p.x * std::cos(a), p.y, p.x * std::sin(a));
        },
        color);
}

void AddArc(std::vector<vec2>& profile, vec2 center, float radius, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = Math::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps));
        vec2 p = center + radius * vec2(std::cos(a), std::sin(a));
        if (std::abs(p.x) < 1e-6f * radius) p.x = 0.0f;  // a pole sits exactly on the axis
        profile.push_back(p);
    }
}

}  // namespace

Mesh Icosphere(float radius, int subdivisions, const vec4& color) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<vec3> points = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : points) p = glm::normalize(p);
    std::vector<std::array<std::uint32_t, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                       {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                       {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                       {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // The classic face table is wound for the other handedness; orient each face outward once here.
    for (auto& f : faces)
        if (glm::dot(glm::cross(points[f[1]] - points[f[0]], points[f[2]] - points[f[0]]), points[f[0]]) < 0.0f)
            std::swap(f[1], f[2]);
    for (int s = 0; s < subdivisions; ++s) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> midpoints;
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            points.push_back(glm::normalize(points[a] + points[b]));
            const auto index = static_cast<std::uint32_t>(points.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            const auto ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
            next.push_back({f[0], ab, ca});
            next.push_back({f[1], bc, ab});
            next.push_back({f[2], ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    Mesh mesh;
    for (const auto& f : faces)
        mesh.AddTriangle(points[f[0]] * radius, points[f[1]] * radius, points[f[2]] * radius, color);
    return mesh;
}

Mesh UvSphere(float radius, int segments, int rings, const vec4& color) {
    std::vector<vec2> profile;
    AddArc(profile, vec2(0.0f), radius, -Math::kPi / 2.0f, Math::kPi / 2.0f, std::max(rings, 2));
    return Revolve(profile, segments, color);
}

Mesh Box(const vec3& size, const vec4& color) {
    Mesh mesh;
    const vec3 h = size * 0.5f;
    const std::array<vec3, 6> normals = {vec3(1, 0, 0),  vec3(-1, 0, 0), vec3(0, 1, 0),
                                         vec3(0, -1, 0), vec3(0, 0, 1),  vec3(0, 0, -1)};
    for (const vec3& n : normals) {
        // t1 x t2 == n with t2 = t1 x n; corners walked so that faces point along n.
        const vec3 t1 = std::abs(n.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
        const vec3 t2 = glm::cross(t1, n);
        const vec3 c = n * h, e1 = t1 * h, e2 = t2 * h;
        const vec3 a = c - e1 - e2, b = c - e1 + e2, d = c + e1 + e2, e = c + e1 - e2;
        mesh.AddTriangle(a, b, d, color);
        mesh.AddTriangle(a, d, e, color);
    }
    return mesh;
}

Mesh Cylinder(float radius, float height, int segments, const vec4& color) {
    const float h = height * 0.5f;
    return Revolve({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, segments, color);
}

Mesh Cone(float radius, float height, int segments, const vec4& color) {
    const float h = height * 0.5f;
    return Revolve({{0, -h}, {radius, -h}, {0, h}}, segments, color);
}

Mesh Capsule(float radius, float height, int segments, int capRings, const vec4& color) {
    const float straight = std::max(height * 0.5f - radius, 0.0f);
    std::vector<vec2> profile;
    AddArc(profile, vec2(0, -straight), radius, -Math::kPi / 2.0f, 0.0f, std::max(capRings, 1));
    AddArc(profile, vec2(0, straight), radius, 0.0f, Math::kPi / 2.0f, std::max(capRings, 1));
    return Revolve(profile, segments, color);
}

Mesh Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, const vec4& color) {
    std::vector<vec2> profile;
    AddArc(profile, vec2(majorRadius, 0), minorRadius, 0.0f, 2.0f * Math::kPi, std::max(minorSegments, 3));
    profile.back() = profile.front();
    return Revolve(profile, majorSegments, color);
}

Mesh Quad(const vec4& color) {
    Mesh mesh;
    const vec3 a(-0.5f, -0.5f, 0), b(-0.5f, 0.5f, 0), c(0.5f, 0.5f, 0), d(0.5f, -0.5f, 0);
    mesh.AddTriangle(a, b, c, color);
    mesh.AddTriangle(a, c, d, color);
    return mesh;
}

Mesh GradientDisc(const vec4& inner, const vec4& outer, int segments) {
    Mesh mesh;
    segments = std::max(segments, 3);
    mesh.vertices.push_back({vec3(0), vec3(0, 0, -1), inner});
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * Math::kPi * static_cast<float>(i) / static_cast<float>(segments);
        mesh.vertices.push_back({vec3(0.5f * std::cos(a), 0.5f * std::sin(a), 0), vec3(0, 0, -1), outer});
    }
    // Counter-clockwise in x-right, y-up is clockwise seen from -Z: facing -Z.
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i)
        mesh.indices.insert(mesh.indices.end(), {0u, 1 + (i + 1) % segments, 1 + i});
    mesh.MarkChanged();
    return mesh;
}

Mesh CapPatch(const CapPatchDesc& desc) {
    const vec3 d = Math::NormalizedOrZero(desc.center) == vec3(0) ? vec3(0, 1, 0) : glm::normalize(desc.center);
    const vec3 t1 = glm::normalize(std::abs(d.y) < 0.9f ? glm::cross(d, vec3(0, 1, 0)) : glm::cross(d, vec3(1, 0, 0)));
    const vec3 t2 = glm::cross(d, t1);  // t1 x t2 == d: faces come out facing away from the planet
    const float top = desc.sphereRadius + desc.height;
    const bool walled = desc.wallHeight > 0.0f;
    const float surfaceEdge = walled ? std::max(desc.angularRadius - desc.wallThickness, 0.0f) : desc.angularRadius;
    const int rings = std::max(desc.rings, 1);
    const int segments = std::max(desc.segments, 3);
    auto at = [&](float theta, float phi, float radius) {
        return radius * (std::cos(theta) * d + std::sin(theta) * (std::cos(phi) * t1 + std::sin(phi) * t2));
    };

    // The surface: rings around the centre, each with as many corners as its
    // size needs, so faces stay about the same size instead of a spiky fan.
    Mesh mesh;
    auto ringCorners = [&](int ring) {
        return ring == rings ? segments : std::max(6, static_cast<int>(std::lround(segments * ring / float(rings))));
    };
    for (int ring = 0; ring < rings; ++ring) {
        const float innerTheta = surfaceEdge * static_cast<float>(ring) / rings;
        const float outerTheta = surfaceEdge * static_cast<float>(ring + 1) / rings;
        const int n = ring == 0 ? 1 : ringCorners(ring), m = ringCorners(ring + 1);
        auto inner = [&](int k) { return at(innerTheta, 2.0f * Math::kPi * k / n, top); };
        auto outer = [&](int k) { return at(outerTheta, 2.0f * Math::kPi * k / m, top); };
        // March around both rings at once, always stepping the one that lags.
        int a = 0, b = 0;
        while (a < n || b < m) {
            const bool stepOuter = a == n || (b < m && static_cast<float>(b + 1) / m <= static_cast<float>(a + 1) / n);
            if (stepOuter) {
                mesh.AddTriangle(inner(a % n), outer(b), outer((b + 1) % m), desc.color);
                ++b;
            } else {
                if (ring > 0) mesh.AddTriangle(inner(a), outer(b % m), inner((a + 1) % n), desc.color);
                ++a;
            }
        }
    }

    // Walls and skirt: a profile in (angle from the centre, distance from the
    // planet's centre) swept around the rim.
    std::vector<vec2> profile = {{surfaceEdge, top}};
    if (walled) {
        profile.push_back({surfaceEdge, top + desc.wallHeight});
        profile.push_back({desc.angularRadius, top + desc.wallHeight});
    }
    if (desc.skirtDepth > 0.0f || walled)
        profile.push_back({desc.angularRadius, desc.sphereRadius - std::max(desc.skirtDepth, 0.0f)});
    if (profile.size() > 1)
        mesh.Append(Sweep(
            segments, static_cast<int>(profile.size()),
            [&](int u, int v) { return at(profile[v].x, 2.0f * Math::kPi * (u % segments) / segments, profile[v].y); },
            desc.wallColor));
    mesh.JitterFaceColors(desc.colorNoise, desc.seed);
    return mesh;
}

}  // namespace tavrill::MeshGenerator

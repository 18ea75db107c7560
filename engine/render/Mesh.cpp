/*
 * Builds and edits triangle lists on the CPU. Each edit made through these methods ends in
 * MarkChanged, whose version number tells both the cached bounding radius and the renderer's GPU
 * copy that they are stale. Code that writes to the public vectors directly has to call it too.
 * Ids come from an atomic counter, so copies never share one with their source.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace tavrill {
namespace {
// Mixes high bits into low ones, so neighbouring inputs give unrelated results; 0 stays 0.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

std::uint32_t NextMeshId() {
    static std::atomic<std::uint32_t> next{1};
    return next++;
}
}  // namespace

Mesh::Mesh() : _id(NextMeshId()) {}
Mesh::Mesh(const Mesh& other) : vertices(other.vertices), indices(other.indices), _id(NextMeshId()) {}
// The id stays, since this is still the same mesh object; only the version moves on.
Mesh& Mesh::operator=(const Mesh& other) {
    vertices = other.vertices;
    indices = other.indices;
    MarkChanged();
    return *this;
}

void Mesh::MarkChanged() { ++_version; }

float Mesh::BoundingRadius() const {
    // The version starts at 1 and _radiusVersion at 0, so the first call computes the radius.
    if (_radiusVersion != _version) {
        float r2 = 0.0f;
        for (const auto& v : vertices) r2 = std::max(r2, glm::dot(v.position, v.position));
        _radius = std::sqrt(r2);
        _radiusVersion = _version;
    }
    return _radius;
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform, const glm::vec4& tint) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x before normalizing. The transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform flips the winding; swap two corners to keep faces outward.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    for (const auto& v : other.vertices) {
        MeshVertex out;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        out.normal = glm::normalize(normalMatrix * v.normal);
        out.color = v.color * tint;
        vertices.push_back(out);
    }
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
    MarkChanged();
}

void Mesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle without area has no direction, so it gets an up normal instead of a division by
    // zero.
    const glm::vec3 normal = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back({a, normal, color});
    vertices.push_back({b, normal, color});
    vertices.push_back({c, normal, color});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    MarkChanged();
}

// Shared corners are duplicated: a quad of 4 vertices and 6 indices ends with 6 of each. Vertices
// no triangle uses are dropped.
void Mesh::Flatten() {
    std::vector<MeshVertex> flat;
    flat.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        const float len = glm::length(n);
        const glm::vec3 normal = len > 0.0f ? n / len : a.normal;
        a.normal = b.normal = c.normal = normal;
        flat.push_back(a);
        flat.push_back(b);
        flat.push_back(c);
    }
    vertices = std::move(flat);
    indices.resize(vertices.size());
    for (std::uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
    MarkChanged();
}

void Mesh::SetColor(const glm::vec4& color) {
    for (auto& v : vertices) v.color = color;
    MarkChanged();
}

void Mesh::JitterFaceColors(float amount, std::uint32_t seed) {
    if (amount <= 0.0f) return;
    for (std::size_t f = 0; f + 2 < indices.size(); f += 3) {
        // The low 16 bits become a number from 0 to 1. f is the face's first index (0, 3, 6), not
        // its number.
        const float r = static_cast<float>(Hash(seed * 7919u + static_cast<std::uint32_t>(f)) & 0xffff) / 65535.0f;
        // With amount 0.2, r = 0.75 gives 1.1 and r = 0 gives 0.8. A vertex shared by several
        // faces is scaled once for each.
        const float k = 1.0f + amount * (r * 2.0f - 1.0f);
        for (int c = 0; c < 3; ++c) {
            glm::vec4& color = vertices[indices[f + c]].color;
            color = glm::vec4(glm::clamp(glm::vec3(color) * k, 0.0f, 1.0f), color.a);
        }
    }
    MarkChanged();
}

}  // namespace tavrill

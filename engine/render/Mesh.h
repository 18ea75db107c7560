#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tavrill {

// One corner of a triangle. Props are flat shaded: every triangle owns its
// three vertices, so the normal is the face normal.
struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};  // multiplied with the renderer's colour
};

// Triangles in object space. Front faces are wound so that
// cross(b - a, c - a) points out of the surface (clockwise seen from outside,
// as the left-handed view shows them).
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Unique per mesh object; the renderer groups instances by it.
    std::uint32_t Id() const { return _id; }
    // Bump after editing vertices or indices so the GPU copy is refreshed.
    void MarkChanged();
    std::uint32_t Version() const { return _version; }

    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Radius of the sphere around the origin that holds every vertex.
    float BoundingRadius() const;

    // Appends another mesh moved by `transform`, its vertex colours multiplied by `tint`.
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
                const glm::vec4& tint = glm::vec4(1.0f));
    // Appends one flat triangle (normal from the winding) in one colour.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
    // Gives every triangle its own vertices and its face normal.
    void Flatten();
    void SetColor(const glm::vec4& color);
    // Scales each face's brightness by a repeatable random factor in [1 - amount, 1 + amount],
    // which keeps big flat-shaded surfaces from looking like plastic.
    void JitterFaceColors(float amount, std::uint32_t seed);

private:
    std::uint32_t _id;
    std::uint32_t _version = 1;
    mutable float _radius = -1.0f;
    mutable std::uint32_t _radiusVersion = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace tavrill

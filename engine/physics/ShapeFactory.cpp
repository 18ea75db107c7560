/*
 * Turns a collider's plain description into a Bullet shape with the object's scale baked in, and
 * stores it in the collider's slot. BuildShape discards the old shape, then picks a builder by
 * kind. For a mesh, the slot also owns the scaled vertices, the indices and the interface that the
 * shape reads from, so they must live as long as the shape. A changed scale needs a new build.
 */
#include "engine/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSlots.h"

namespace tavrill {
namespace {

// Floor for radii and box half extents, so a zero size or scale does not give a degenerate shape.
constexpr float kMinimumExtent = 1e-4f;

std::unique_ptr<btCollisionShape> BuildCapsule(const ColliderShape& shape, const glm::vec3& scale) {
    int axis = std::clamp(shape.direction, 0, 2);
    float along = scale[axis];
    // The two axes other than the capsule's own; a round section cannot stretch unevenly, so the
    // larger scale wins.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float radius = std::max(shape.radius * across, kMinimumExtent);
    // Our height counts the caps; Bullet's is the straight part between them.
    float straight = std::max(shape.height * along - 2.0f * radius, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
    return std::make_unique<btCapsuleShape>(radius, straight);
}

// The shape's vertices and indices pointers must not be null; they are dereferenced unchecked.
std::unique_ptr<btCollisionShape> BuildMesh(ColliderSlot& slot, const ColliderShape& shape, const glm::vec3& scale) {
    const auto& vertices = *shape.vertices;
    const auto& indices = *shape.indices;
    std::size_t triangles = indices.size() / 3;
    bool valid = triangles > 0;
    // Bullet would read past the vertex array on a bad index, so one such index rejects the whole
    // mesh.
    for (std::uint32_t i : indices) valid = valid && i < vertices.size();
    if (!valid) {
        Log::Warning("MeshCollider: the mesh has no triangles or an index out of range; it collides as nothing");
        return std::make_unique<btEmptyShape>();
    }
    slot.meshVertices.clear();
    for (const glm::vec3& v : vertices) {
        slot.meshVertices.push_back(v.x * scale.x);
        slot.meshVertices.push_back(v.y * scale.y);
        slot.meshVertices.push_back(v.z * scale.z);
    }
    // Drops a trailing partial triangle: 7 indices make 2 triangles, and 6 are copied.
    slot.meshIndices.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3));
    // The interface keeps pointers into the slot's two vectors, not copies. Resizing either one
    // while the shape is in use would leave it reading freed memory.
    slot.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), slot.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), slot.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    return std::make_unique<btBvhTriangleMeshShape>(slot.meshInterface.get(), true);
}

}  // namespace

void BuildShape(ColliderSlot& slot, const ColliderShape& shape, const glm::vec3& rawScale) {
    glm::vec3 scale = glm::abs(rawScale);
    // The shape goes first because a mesh shape points at the interface.
    slot.shape.reset();
    slot.meshInterface.reset();
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere: {
            // A sphere stays round, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            float s = std::max({scale.x, scale.y, scale.z});
            slot.shape = std::make_unique<btSphereShape>(std::max(shape.radius * s, kMinimumExtent));
            break;
        }
        case ColliderShape::Kind::Capsule:
            slot.shape = BuildCapsule(shape, scale);
            break;
        case ColliderShape::Kind::Box: {
            // Bullet wants half extents: size (2, 1, 0) at scale 1 gives (1, 0.5, 0.0001).
            glm::vec3 half = glm::max(glm::abs(shape.size) * scale * 0.5f, glm::vec3(kMinimumExtent));
            slot.shape = std::make_unique<btBoxShape>(ToBullet(half));
            break;
        }
        case ColliderShape::Kind::Mesh:
            slot.shape = BuildMesh(slot, shape, scale);
            break;
    }
}

}  // namespace tavrill

#pragma once
// What the physics world keeps for each collider and body it holds; physics
// sources only.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

class Collider;
class Component;
class Rigidbody;
struct BodySlot;

// Bullet objects point back at these through their user pointer; the user
// index says which kind it is.
enum SlotTag : int { kColliderSlotTag = 1, kBodySlotTag = 2 };

// What the pair filter reads of a Bullet object, kept with its slot (set
// when the object is placed or rebuilt) so the broadphase chases no pointers
// for every pair it considers.
struct PairView {
    int layer = 0;
    std::uint32_t excludeLayers = 0;  // layers met by no collider here
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    bool empty = true;
};

// What each step reads comes first, within one cache line: the contact
// gather and the collider sync run over hundreds of these.
struct ColliderSlot {
    Collider* collider = nullptr;
    std::uint32_t id = 0;  // fresh on every registration: orders pairs and events
    bool trigger = false;
    bool isPart = false;        // a child shape of its body's compound
    bool onBodyObject = false;  // on the body's own object, not a child of it
    bool dirty = true;
    // Own Bullet object: colliders fixed in the world, and triggers.
    std::unique_ptr<btCollisionObject> object;
    unsigned seenVersion = 0;
    BodySlot* bodySlot = nullptr;
    Rigidbody* body = nullptr;  // the body this collider moves with
    std::size_t index = 0;      // in the world's collider list
    std::unique_ptr<btCollisionShape> shape;
    btTransform offset = btTransform::getIdentity();  // centre offset; body parts: pose in body space
    glm::vec3 builtScale{1.0f};                       // the object's scale the shape was built with
    PairView pairView;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
};

// As with colliders, what the step's passes over bodies read comes first.
struct BodySlot {
    Rigidbody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    // A lone centred part on the body's own object is the body's shape itself:
    // cheaper, and Bullet sweeps only convex bodies for fast motion. Null when
    // the body is a compound (or has no part).
    ColliderSlot* direct = nullptr;
    bool inWorld = false;   // simulated: by Bullet, or by us while it has no solid part
    bool inBullet = false;  // a body with no solid part stays out of Bullet's world
    bool dirty = true;
    bool childParts = false;  // some part sits on a child object and follows its transform
    unsigned seenVersion = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 previousPosition{0.0f};
    glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocityBeforeStep{0.0f};
    // The pose last written to the transform, and the transform's version
    // right after: while both hold, writing the same pose again changes nothing.
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    unsigned writtenVersion = 0;
    // Where a direct shape sits on the body: a lone offset part of a body
    // that never turns is the body's shape moved by this, not a compound.
    btTransform centre = btTransform::getIdentity();
    PairView pairView;
    std::size_t index = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> parts;  // parallel to the compound's children
    btEmptyShape empty;                // stands in while the body has no solid collider
};

// Destroyed, or on an object being destroyed: it hears no more callbacks.
bool IsLeaving(const Component& component);

// The collider slot a Bullet object (and compound child) stands for, or null.
inline ColliderSlot* SlotOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kColliderSlotTag) return static_cast<ColliderSlot*>(object->getUserPointer());
    if (object->getUserIndex() == kBodySlotTag) {
        auto* body = static_cast<BodySlot*>(object->getUserPointer());
        if (body->direct) return body->direct;
        if (childIndex >= 0 && childIndex < static_cast<int>(body->parts.size()))
            return body->parts[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

// The collider a Bullet object (and compound child) stands for, or null.
inline Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    const ColliderSlot* slot = SlotOf(object, childIndex);
    return slot ? slot->collider : nullptr;
}

}  // namespace tavrill

#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ColliderShape.h"

namespace tavrill {

class Rigidbody;
struct ColliderSlot;

// Base of the collider components. A collider on an object with a Rigidbody,
// or on a child of one, is part of that body; any other collider is fixed in
// the world and follows its object's transform. A trigger never pushes: it
// only reports who is inside it.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    const glm::vec3& Center() const { return _center; }  // in the object's local space
    void SetCenter(const glm::vec3& center);
    // Layers (one bit each) this collider never meets, whatever the layer
    // matrix says: neither contacts nor trigger callbacks.
    std::uint32_t ExcludeLayers() const { return _excludeLayers; }
    void SetExcludeLayers(std::uint32_t layers);

    // The registered body this collider moves with, if any.
    Rigidbody* AttachedRigidbody() const;
    // This collider and `other` touched in the last physics step. A body's
    // trigger callbacks come from all of its colliders; this tells which.
    bool IsTouching(const Collider& other) const;

    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;

protected:
    // Subclasses call this when their geometry changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    ColliderSlot* _slot = nullptr;  // set while the physics world holds this collider
    glm::vec3 _center{0.0f};
    std::uint32_t _excludeLayers = 0;
    bool _isTrigger = false;
};

}  // namespace tavrill

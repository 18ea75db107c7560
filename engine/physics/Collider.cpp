/*
 * Ties a collider's life cycle and property changes to the physics world. Enabling registers it,
 * disabling or destroying unregisters it, and changes in between mark it dirty through
 * ShapeChanged. A non-null _slot means the world holds the collider, so a setter called before
 * that only stores its value.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"

namespace tavrill {
namespace {
// Gives null when no engine is current or it has no physics world, so a collider can still be
// changed or destroyed then.
PhysicsWorld* ExistingWorld() { return Engine::HasCurrent() ? Engine::Current().FindService<PhysicsWorld>() : nullptr; }
}  // namespace

// _slot is not copied and starts null: the registration belongs to the original, and the copy gets
// its own in OnEnable.
Collider::Collider(const Collider& other)
    : Component(other), _center(other._center), _excludeLayers(other._excludeLayers), _isTrigger(other._isTrigger) {}

Collider::~Collider() {
    if (PhysicsWorld* world = _slot ? ExistingWorld() : nullptr) world->Unregister(*this);
}

void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    // A trigger and a solid collider meet others differently: start its pairs over.
    if (PhysicsWorld* world = _slot ? ExistingWorld() : nullptr) {
        world->Unregister(*this);
        world->Register(*this);
    }
}

void Collider::SetExcludeLayers(std::uint32_t layers) {
    if (_excludeLayers == layers) return;
    _excludeLayers = layers;
    ShapeChanged();  // like a change of layer: pairs still met carry on
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return _slot ? _slot->body : nullptr; }

bool Collider::IsTouching(const Collider& other) const {
    PhysicsWorld* world = _slot ? ExistingWorld() : nullptr;
    return world && world->AreTouching(*this, other);
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* world = _slot ? ExistingWorld() : nullptr) world->MarkDirty(*this);
}

void Collider::OnEnable() { Engine::Current().Service<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = ExistingWorld()) world->Unregister(*this);
}

void Collider::OnLayerChanged() { ShapeChanged(); }
void Collider::OnTransformParentChanged() { ShapeChanged(); }

}  // namespace tavrill

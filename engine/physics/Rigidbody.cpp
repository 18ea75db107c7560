/*
 * Holds a body's settings and the forces and moves waiting for it, while PhysicsWorld does the
 * simulating. OnEnable registers the body and OnDisable or the destructor takes it out again.
 * Setters that affect the Bullet side store the value and mark the body dirty through
 * StructureChanged. Forces and moves only pile up in fields here, for the world to use at its next
 * fixed step.
 */
#include "engine/physics/Rigidbody.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/PhysicsWorld.h"

namespace tavrill {
namespace {
// Looks the world up without demanding one, since components can be destroyed or disabled when the
// engine or the world is gone. Callers must handle null.
PhysicsWorld* ExistingWorld() { return Engine::HasCurrent() ? Engine::Current().FindService<PhysicsWorld>() : nullptr; }
}  // namespace

// Copies settings and velocities only. The slot stays null, so the copy is not registered and its
// destructor cannot unregister the original's slot; waiting forces and moves are not inherited
// either. A new setting must be added to this list by hand.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      _mass(other._mass),
      _drag(other._drag),
      _angularDrag(other._angularDrag),
      _friction(other._friction),
      _constraints(other._constraints),
      _isKinematic(other._isKinematic),
      _interpolate(other._interpolate),
      _continuous(other._continuous),
      _velocity(other._velocity),
      _angularVelocity(other._angularVelocity) {}

Rigidbody::~Rigidbody() {
    // A body without a slot is not held by the world, so there is nothing to look up.
    if (PhysicsWorld* world = _slot ? ExistingWorld() : nullptr) world->Unregister(*this);
}

// Without a slot this does nothing: the stored fields are simply there when the body registers.
void Rigidbody::StructureChanged() {
    if (PhysicsWorld* world = _slot ? ExistingWorld() : nullptr) world->MarkDirty(*this);
}

void Rigidbody::SetMass(float mass) {
    assert(mass > 0.0f && "Rigidbody::SetMass: a mass must be positive; make the body kinematic to pin it");
    _mass = mass;
    StructureChanged();
}

void Rigidbody::SetFriction(float friction) {
    assert(friction >= 0.0f && "Rigidbody::SetFriction: friction is 0 (gliding) or more");
    _friction = friction;
    StructureChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again does not mark the body dirty.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    StructureChanged();
}

void Rigidbody::SetConstraints(std::uint32_t constraints) {
    _constraints = constraints;
    StructureChanged();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Works on all three rotation bits together: freezing turns PositionX alone (0x02) into 0x72,
    // and unfreezing gives 0x02 again. Unfreezing therefore also clears a single rotation axis set
    // through SetConstraints.
    SetConstraints(freeze ? (_constraints | kFreezeRotation) : (_constraints & ~std::uint32_t(kFreezeRotation)));
    // Drops the current spin, so it does not resume once the freeze is lifted.
    if (freeze) _angularVelocity = glm::vec3(0.0f);
}

void Rigidbody::SetContinuous(bool continuous) {
    _continuous = continuous;
    StructureChanged();
}

// The slot holds the physics pose; the transform stands in for it while the body is not
// registered.
glm::vec3 Rigidbody::Position() const { return _slot ? _slot->position : GetTransform().Position(); }
glm::quat Rigidbody::Rotation() const { return _slot ? _slot->rotation : GetTransform().Rotation(); }

// Only records the target, so Position() does not change yet and a second call before the step
// replaces the first.
void Rigidbody::MovePosition(const glm::vec3& position) {
    _movePosition = position;
    _hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    _moveRotation = glm::normalize(rotation);
    _hasMoveRotation = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // Mass is divided out here, with its value at the time of the call: force 10 on mass 2
            // adds 5, and a later SetMass does not rescale it. Several calls before a step add up.
            _acceleration += force / _mass;
            break;
        case ForceMode::Acceleration:
            _acceleration += force;
            break;
        case ForceMode::Impulse:
            _velocityChange += force / _mass;
            break;
        case ForceMode::VelocityChange:
            _velocityChange += force;
            break;
    }
}

// Turns the force from body to world axes using the physics rotation, not an interpolated one.
void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            // Unlike forces, torques cannot be scaled here, because inertia depends on the shape.
            // Each mode has its own sum, and the inertia is applied at the step.
            _torque += torque;
            break;
        case ForceMode::Acceleration:
            _angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            _angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            _angularVelocityChange += torque;
            break;
    }
}

void Rigidbody::OnEnable() { Engine::Current().Service<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = ExistingWorld()) world->Unregister(*this);
}

void Rigidbody::OnLayerChanged() { StructureChanged(); }

void Rigidbody::OnTransformParentChanged() {
    if (PhysicsWorld* world = _slot ? ExistingWorld() : nullptr) world->MarkHierarchyDirty(*this);
}

}  // namespace tavrill

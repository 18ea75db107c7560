#pragma once
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace tavrill {

struct BodySlot;

enum class ForceMode {
    Force,           // mass-scaled, over the step
    Acceleration,    // ignores mass, over the step
    Impulse,         // mass-scaled, at once
    VelocityChange,  // ignores mass, at once
};

// Per-axis freezes, in world axes.
enum RigidbodyConstraints : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A body the physics world moves. There is no world gravity: whoever pulls a
// body (the planet) adds the force itself each fixed step. Forces and
// velocity changes take effect at the next fixed step, in this order: added
// forces, then drag (velocity times max(0, 1 - drag * step)), then motion.
class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag; }
    // Sliding friction against what the body rests on; 0 glides (an arrow
    // pressed onto the ground keeps its speed).
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag; }
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    std::uint32_t Constraints() const { return _constraints; }
    void SetConstraints(std::uint32_t constraints);
    void SetFreezeRotation(bool freeze);
    // Show the state interpolated between fixed steps on the transform.
    bool Interpolate() const { return _interpolate; }
    void SetInterpolate(bool interpolate) { _interpolate = interpolate; }
    // Swept collision for small fast bodies that would pass through walls.
    bool Continuous() const { return _continuous; }
    void SetContinuous(bool continuous);

    glm::vec3 Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& velocity) { _velocity = velocity; }
    glm::vec3 AngularVelocity() const { return _angularVelocity; }  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity) { _angularVelocity = velocity; }

    // The pose of the body at the last fixed step (the transform may show an
    // interpolated one).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Moves a kinematic body there during the next fixed step, pushing what it
    // meets; a dynamic body is placed there at the next step.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;

private:
    friend class PhysicsWorld;
    void StructureChanged();

    BodySlot* _slot = nullptr;  // set while the physics world holds this body
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _friction = 0.5f;
    std::uint32_t _constraints = kFreezeNone;
    bool _isKinematic = false;
    bool _interpolate = false;
    bool _continuous = false;

    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    // Waiting for the next fixed step.
    glm::vec3 _acceleration{0.0f};    // from Force and Acceleration, per second
    glm::vec3 _velocityChange{0.0f};  // from Impulse and VelocityChange
    glm::vec3 _torque{0.0f};          // Force mode: divided by inertia at the step
    glm::vec3 _angularImpulse{0.0f};  // Impulse mode: divided by inertia at the step
    glm::vec3 _angularAcceleration{0.0f};
    glm::vec3 _angularVelocityChange{0.0f};
    glm::vec3 _movePosition{0.0f};
    glm::quat _moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _hasMovePosition = false;
    bool _hasMoveRotation = false;
};

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/RaycastHit.h"

namespace tavrill {

class Collider;
class Rigidbody;

// The physics of one engine: every enabled collider and body, stepped once
// per fixed step (after the FixedUpdate callbacks), then the trigger and
// collision callbacks. Get it with Engine::Current().Service<PhysicsWorld>();
// game code usually goes through Physics:: instead.
class PhysicsWorld : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of `seconds`; the engine calls it on Stage::FixedStep.
    void Step(float seconds);
    // Colliders that leave the world from now on tell no partner of it.
    void OnEngineShutdown() override;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit, bool hitTriggers);
    // Appends the colliders overlapping the sphere; returns how many it added.
    std::size_t OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                              std::vector<Collider*>& out, bool hitTriggers);

    // The two colliders touched in the last step (inside trigger callbacks: in this step).
    bool AreTouching(const Collider& a, const Collider& b) const;

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MarkDirty(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void MarkDirty(Rigidbody& body);
    void MarkHierarchyDirty(Rigidbody& body);
    void InterpolateBodies();

    std::unique_ptr<Impl> _impl;
};

}  // namespace tavrill

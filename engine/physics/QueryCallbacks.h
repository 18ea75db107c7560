/*
 * Result collectors for one physics query each, sharing QueryFilter as their rule for what counts.
 * A caller builds a callback, hands it to Bullet and then reads the result: from the public fields
 * after a ray, from its own vector after an overlap.
 */
#pragma once
// Bullet callbacks behind Physics::Raycast and Physics::OverlapSphere; physics
// sources only.
#include <cstdint>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/vec3.hpp>

namespace tavrill {

class Collider;

// Which colliders a query may report: layers in the mask, triggers if asked.
struct QueryFilter {
    // One bit per layer, bit 0 for layer 0; all set by default.
    std::uint32_t layerMask = ~0u;
    bool hitTriggers = false;
    bool Accepts(const Collider& collider) const;
    // Coarse form of Accepts for a whole collision object: true may still end in no accepted
    // collider.
    bool MayContain(const btCollisionObject& object) const;
};

class ClosestRayCallback : public btCollisionWorld::RayResultCallback {
public:
    explicit ClosestRayCallback(QueryFilter filter) : _filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    // Stays null when the ray meets nothing acceptable.
    Collider* hitCollider = nullptr;
    // Unit length, in world space; meaningful only with a hitCollider.
    glm::vec3 hitNormal{0.0f};

private:
    QueryFilter _filter;
};

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(QueryFilter filter, const btCollisionObject& probe, std::vector<Collider*>& out)
        : _filter(filter), _probe(probe), _out(out), _first(out.size()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                             const btCollisionObjectWrapper* wrap1, int part1, int index1) override;

private:
    QueryFilter _filter;
    // Held by reference, as is _out: both must outlive the callback.
    const btCollisionObject& _probe;
    std::vector<Collider*>& _out;
    // Size of _out at construction; earlier entries belong to the caller and are not checked for
    // duplicates.
    std::size_t _first;
};

}  // namespace tavrill

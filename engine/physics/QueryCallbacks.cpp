/*
 * Decides which colliders a ray or an overlap query reports. Bullet first asks needsCollision
 * about a broadphase candidate, where the filter can drop a whole object cheaply. For what is left
 * it calls addSingleResult, which maps the contact to a collider and filters again, this time per
 * collider. The ray callback keeps the nearest accepted hit; the overlap callback gathers each
 * touched collider once per query.
 */
#include "engine/physics/QueryCallbacks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSlots.h"

namespace tavrill {

bool QueryFilter::Accepts(const Collider& collider) const {
    if (collider.IsTrigger() && !hitTriggers) return false;
    // With layerMask 0b100 only layer 2 passes: 0b100 >> 2 leaves the low bit set. The layer must
    // be below 32, or the shift is undefined.
    return (layerMask >> collider.GetGameObject()->Layer()) & 1u;
}

// Coarse test on a whole object. Parts of a body can differ in layer and trigger flag, so a body
// with at least one part passes here and addSingleResult settles the rest. Objects with neither
// tag are skipped.
bool QueryFilter::MayContain(const btCollisionObject& object) const {
    if (object.getUserIndex() == kColliderSlotTag)
        return Accepts(*static_cast<const ColliderSlot*>(object.getUserPointer())->collider);
    if (object.getUserIndex() == kBodySlotTag)
        return !static_cast<const BodySlot*>(object.getUserPointer())->parts.empty();  // parts are checked one by one
    return false;
}

bool ClosestRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return _filter.MayContain(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar ClosestRayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    // Compound children report their index as the "triangle" of the shape info.
    int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = ColliderOf(result.m_collisionObject, child);
    // A rejected hit leaves the fraction alone, so a filtered collider in front does not hide what
    // lies behind it. Ties lose: after a hit at 0.4, another at 0.4 is ignored.
    if (!collider || !_filter.Accepts(*collider) || result.m_hitFraction >= m_closestHitFraction)
        return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hitCollider = collider;
    btVector3 normal = normalInWorldSpace
                           ? result.m_hitNormalLocal
                           : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    hitNormal = ToGlm(normal.normalized());
    return m_closestHitFraction;
}

bool OverlapCallback::needsCollision(btBroadphaseProxy* proxy) const {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The probe must not report itself as an overlap.
    return object != &_probe && _filter.MayContain(*object);
}

btScalar OverlapCallback::addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                                          int index0, const btCollisionObjectWrapper* wrap1, int, int index1) {
    // Bullet can also report near misses. A positive distance is a gap; exactly 0 still counts as
    // touching.
    if (point.getDistance() > 0) return 0;
    bool firstIsProbe = wrap0->getCollisionObject() == &_probe;
    const btCollisionObject* other = firstIsProbe ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    Collider* collider = ColliderOf(other, firstIsProbe ? index1 : index0);
    if (!collider || !_filter.Accepts(*collider)) return 0;
    // The search starts where this query's own results begin, because the caller's list may
    // already hold entries. A collider touched at several points is added once.
    auto from = _out.begin() + static_cast<std::ptrdiff_t>(_first);
    if (std::find(from, _out.end(), collider) == _out.end()) _out.push_back(collider);
    return 0;
}

}  // namespace tavrill

/*
 * Computes the contact between a sphere and a capsule directly, with at most one point per call.
 * Bullet's dispatcher creates the algorithm through CreateFunc and then calls processCollision for
 * the pair, which lets Find do the geometry and passes its result to the contact manifold. Find is
 * static and keeps no state, so it works without an algorithm object. The pair may come in either
 * order, but must be one sphere and one capsule, as the shape casts are unchecked.
 */
#include "engine/physics/SphereCapsuleAlgorithm.h"

#include <new>

namespace tavrill {
namespace {

bool IsSphere(const btCollisionObjectWrapper& body) {
    return body.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

// Any unit vector across the capsule's axis, for a sphere centred on it.
btVector3 AcrossAxis(const btVector3& axis) {
    btVector3 across, other;
    btPlaneSpace1(axis, across, other);
    return across;
}

}  // namespace

SphereCapsuleAlgorithm::SphereCapsuleAlgorithm(btPersistentManifold* manifold,
                                               const btCollisionAlgorithmConstructionInfo& info,
                                               const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1), _manifold(manifold) {
    // A manifold passed in belongs to someone else. Otherwise one is taken from the dispatcher,
    // but only if the pair may collide at all; if not, _manifold stays null and processCollision
    // does nothing.
    if (!_manifold && m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject())) {
        _manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        _ownManifold = true;
    }
}

SphereCapsuleAlgorithm::~SphereCapsuleAlgorithm() {
    // Only a manifold obtained by this object goes back to the dispatcher; releasing a borrowed
    // one would free it twice.
    if (_ownManifold && _manifold) m_dispatcher->releaseManifold(_manifold);
}

bool SphereCapsuleAlgorithm::Find(const btCollisionObjectWrapper& body0, const btCollisionObjectWrapper& body1,
                                  btScalar reach, Contact& out) {
    const bool sphereFirst = IsSphere(body0);
    const btCollisionObjectWrapper& sphereBody = sphereFirst ? body0 : body1;
    const btCollisionObjectWrapper& capsuleBody = sphereFirst ? body1 : body0;
    const auto& sphere = *static_cast<const btSphereShape*>(sphereBody.getCollisionShape());
    const auto& capsule = *static_cast<const btCapsuleShape*>(capsuleBody.getCollisionShape());

    const btTransform& pose = capsuleBody.getWorldTransform();
    // The basis column is the capsule's own axis in world space, of unit length, so the dot
    // product below is a distance along it.
    const btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis());
    const btVector3 centre = sphereBody.getWorldTransform().getOrigin();
    const btVector3 middle = pose.getOrigin();
    const btScalar halfHeight = capsule.getHalfHeight();
    // Clamping to the straight part makes the end caps work: beyond an end, the closest point is
    // the cap's centre.
    const btScalar along = btClamped(axis.dot(centre - middle), -halfHeight, halfHeight);
    const btVector3 onAxis = middle + axis * along;

    const btVector3 apart = centre - onAxis;  // from the capsule's segment to the sphere's centre
    const btScalar length = apart.length();
    const btScalar sphereRadius = sphere.getRadius();
    const btScalar capsuleRadius = capsule.getRadius();
    // Capsule upright at the origin with half height 1 and radius 0.5, sphere of radius 0.25 at
    // (0.6, 0.4, 0): along is 0.4, length 0.6, and distance 0.6 - 0.25 - 0.5 = -0.15, an overlap.
    const btScalar distance = length - sphereRadius - capsuleRadius;
    if (distance > reach) return false;
    // A sphere centred on the segment has no direction of its own, and dividing by its length
    // would give NaN.
    const btVector3 towardSphere = length > SIMD_EPSILON ? apart / length : AcrossAxis(axis);
    out.distance = distance;
    // In the example above the normal is (1, 0, 0) and the point (0.5, 0.4, 0) on the capsule.
    // With the order swapped they are (-1, 0, 0) and (0.35, 0.4, 0) on the sphere.
    if (sphereFirst) {  // body 1 is the capsule
        out.normalOnBody1 = towardSphere;
        out.pointOnBody1 = onAxis + towardSphere * capsuleRadius;
    } else {  // body 1 is the sphere
        out.normalOnBody1 = -towardSphere;
        out.pointOnBody1 = centre - towardSphere * sphereRadius;
    }
    return true;
}

void SphereCapsuleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* resultOut) {
    if (!_manifold) return;
    // Must come before addContactPoint, which writes into the manifold set here.
    resultOut->setPersistentManifold(_manifold);
    Contact contact;
    // Reaching out to the breaking threshold keeps a contact while the shapes are slightly apart,
    // instead of losing and remaking it.
    if (Find(*body0, *body1, _manifold->getContactBreakingThreshold(), contact))
        resultOut->addContactPoint(contact.normalOnBody1, contact.pointOnBody1, contact.distance);
    // Runs even when Find fails, so old points are updated and dropped once the shapes have
    // separated.
    if (_ownManifold) resultOut->refreshContactPoints();
}

void SphereCapsuleAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // Reports only an owned manifold, leaving a borrowed one to its owner.
    if (_manifold && _ownManifold) manifolds.push_back(_manifold);
}

btCollisionAlgorithm* SphereCapsuleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // The memory comes from the dispatcher's pool, so the object is built in place and must be
    // given back to the dispatcher, never deleted.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCapsuleAlgorithm));
    return new (memory) SphereCapsuleAlgorithm(nullptr, info, body0, body1);
}

}  // namespace tavrill

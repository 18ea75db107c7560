/*
 * Compares the closed-form sphere and capsule contact with the result of Bullet's own pair test. A
 * Pair builds a small collision world, optionally registers the algorithm under test, runs one
 * detection and hands back a Touch, or nothing when there is no contact. The first test runs both
 * variants on the same poses and compares them; the other two check the closed form alone, for
 * shapes well apart and for a sphere centred on the capsule's axis.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <btBulletCollisionCommon.h>

#include "engine/physics/SphereCapsuleAlgorithm.h"

namespace tavrill::testing {
namespace {

// What a pair's manifold says, from the capsule's side whichever body came first.
struct Touch {
    // Negative when the shapes overlap, positive when there is a gap.
    btScalar distance;
    btVector3 towardSphere;
    btVector3 onCapsule;
};

// A bare collision world holding one sphere and one capsule, with Bullet's
// own pair test or the closed form.
struct Pair {
    // The same factory is registered for both type orders, because Bullet looks up the pair test
    // by the ordered pair of shape types.
    explicit Pair(bool closedForm) : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
        if (!closedForm) return;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &create);
        dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &create);
    }
    // The objects are declared after the world and so die before it. Taking them out here keeps
    // the world's destructor from reaching objects that no longer exist.
    ~Pair() {
        world.removeCollisionObject(&first);
        world.removeCollisionObject(&second);
    }

    // Call it once per Pair: it adds both objects to the world, and only the destructor removes
    // them. The shapes are held by pointer and must outlive the call.
    std::optional<Touch> Test(btCollisionShape& a, const btTransform& atA, btCollisionShape& b,
                              const btTransform& atB) {
        first.setCollisionShape(&a);
        first.setWorldTransform(atA);
        second.setCollisionShape(&b);
        second.setWorldTransform(atB);
        // Two fixed objects never meet: let them in as ordinary ones.
        world.addCollisionObject(&first, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        world.addCollisionObject(&second, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        world.performDiscreteCollisionDetection();
        if (dispatcher.getNumManifolds() != 1) return std::nullopt;
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(0);
        // A manifold can exist without contacts, when the bounding boxes overlap but the shapes do
        // not touch.
        if (manifold.getNumContacts() == 0) return std::nullopt;
        const btManifoldPoint& point = manifold.getContactPoint(0);
        // The manifold's body order need not follow the argument order, so the shape type decides.
        // Bullet's normal points from B to A: with the capsule as B it already points to the
        // sphere, otherwise it is negated and the point on A is taken.
        const bool capsuleIsB = manifold.getBody1()->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
        return Touch{point.getDistance(), capsuleIsB ? point.m_normalWorldOnB : -point.m_normalWorldOnB,
                     capsuleIsB ? point.getPositionWorldOnB() : point.getPositionWorldOnA()};
    }

    // Declared ahead of the dispatcher, which keeps a pointer to it; the configuration, dispatcher
    // and broadphase likewise come before the world built on them.
    SphereCapsuleAlgorithm::CreateFunc create;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btCollisionObject first, second;
};

void ExpectNear(const btVector3& a, const btVector3& b, btScalar tolerance) {
    EXPECT_NEAR(a.distance(b), 0, tolerance)
        << a.x() << "," << a.y() << "," << a.z() << " vs " << b.x() << "," << b.y() << "," << b.z();
}

TEST(SphereCapsuleAlgorithm, TouchesWhereBulletsOwnTestDoesEitherWayRound) {
    btQuaternion tilted(btVector3(1, 0, 1).normalized(), 0.7f);
    // The radii add up to 0.95 and the cap centres lie 0.6 from the middle. A sphere at x = 0.93
    // therefore overlaps by 0.02, while one at 0.951 is 0.001 clear and must still give a contact.
    const struct Case {
        const char* what;
        btVector3 sphereAt;
        btQuaternion capsuleTurn;
        bool capsuleAlongX;
    } cases[] = {
        {"grazing the middle", {0.93f, 0.2f, 0}, btQuaternion::getIdentity(), false},
        {"over the top cap", {0.1f, 1.3f, 0.1f}, btQuaternion::getIdentity(), false},
        {"deep in the side", {0.4f, -0.3f, 0.2f}, btQuaternion::getIdentity(), false},
        {"in a tilted capsule", {0.6f, 0.5f, -0.3f}, tilted, false},
        {"near the end of a capsule along x", {1.4f, 0.3f, 0.2f}, btQuaternion::getIdentity(), true},
        {"apart by less than the breaking distance", {0.951f, 0, 0}, btQuaternion::getIdentity(), false},
    };
    for (const Case& c : cases) {
        for (bool sphereFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (sphereFirst ? ", sphere first" : ", capsule first"));
            btSphereShape sphere(0.25f);
            btCapsuleShape upright(0.7f, 1.2f);
            btCapsuleShapeX alongX(0.7f, 1.2f);
            btCollisionShape& capsule = c.capsuleAlongX ? static_cast<btCollisionShape&>(alongX) : upright;
            const btTransform atSphere(btQuaternion::getIdentity(), c.sphereAt);
            const btTransform atCapsule(c.capsuleTurn, btVector3(0, 0, 0));
            // Every run gets a new Pair, so no contact cached in a manifold carries over from the
            // other variant.
            auto run = [&](bool closedForm) {
                Pair pair(closedForm);
                return sphereFirst ? pair.Test(sphere, atSphere, capsule, atCapsule)
                                   : pair.Test(capsule, atCapsule, sphere, atSphere);
            };
            const std::optional<Touch> bullet = run(false), ours = run(true);
            ASSERT_TRUE(bullet.has_value());
            ASSERT_TRUE(ours.has_value());
            // The tolerance leaves room for Bullet's general convex test, which is iterative.
            EXPECT_NEAR(ours->distance, bullet->distance, 2e-3f);
            ExpectNear(ours->towardSphere, bullet->towardSphere, 2e-3f);
            ExpectNear(ours->onCapsule, bullet->onCapsule, 2e-3f);
        }
    }
}

TEST(SphereCapsuleAlgorithm, ApartBeyondTheBreakingDistanceMakesNoContact) {
    btSphereShape sphere(0.25f);
    btCapsuleShape capsule(0.7f, 1.2f);
    Pair pair(true);
    // The gap is 1.1 - 0.95 = 0.15.
    EXPECT_FALSE(pair.Test(sphere, btTransform(btQuaternion::getIdentity(), btVector3(1.1f, 0, 0)), capsule,
                           btTransform::getIdentity())
                     .has_value());
}

TEST(SphereCapsuleAlgorithm, ASphereCentredOnTheAxisIsPushedOutAcrossIt) {
    btSphereShape sphere(0.25f);
    btCapsuleShape capsule(0.7f, 1.2f);
    Pair pair(true);
    // The sphere's centre lies on the axis, so the offset from the nearest axis point is zero and
    // gives no direction. Any unit vector across the axis will do, and the distance is 0 - 0.95.
    const std::optional<Touch> touch = pair.Test(
        sphere, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), capsule, btTransform::getIdentity());
    ASSERT_TRUE(touch.has_value());
    EXPECT_NEAR(touch->distance, -0.95f, 1e-5f);
    EXPECT_NEAR(touch->towardSphere.length(), 1, 1e-5f);
    EXPECT_NEAR(touch->towardSphere.y(), 0, 1e-5f);
}

}  // namespace
}  // namespace tavrill::testing

/*
 * Builds the planet, mesh wall, walkers, trigger zones and arrows of a BusyPlanet layout directly
 * in a Bullet world, steps it and counts the pairs that touch. The constructor fills the world
 * once; after that, each Step sets velocities and poses, runs the simulation and reads the contact
 * manifolds it leaves. Bullet keeps raw pointers to the objects, shapes, mesh arrays and pair
 * filter, so Impl owns them all and takes the objects out of the world before they are freed.
 */
#include "bench/physics/BareBulletPlanet.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrill {
namespace {

constexpr btScalar kTouchDistance = 0.005f;  // what the wrapper counts as touching

btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

enum class Role { Fixed, Trigger, Dynamic };

// The wrapper's pair rules: a trigger meets everything, fixed things meet
// only moving ones.
struct PairRules : btOverlapFilterCallback {
    // The role travels in the object's user index, which must be set before the object joins the
    // world, because pairs are filtered from then on.
    static Role RoleOf(const btBroadphaseProxy* proxy) {
        return static_cast<Role>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
    }
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const Role a = RoleOf(proxy0), b = RoleOf(proxy1);
        if (a == Role::Trigger || b == Role::Trigger) return true;
        // The planet and the wall are both fixed and give false, so Bullet keeps no pair for them;
        // a walker and the planet give true.
        return a == Role::Dynamic || b == Role::Dynamic;
    }
};

}  // namespace

struct BareBulletPlanet::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairRules rules;

    btSphereShape planetShape{BusyPlanet::kPlanetRadius};
    // Bullet takes the distance between the cap centres, not the full height: 1.8 - 2 * 0.4 = 1.0.
    btCapsuleShape walkerShape{BusyPlanet::kWalkerRadius, BusyPlanet::kWalkerHeight - 2.0f * BusyPlanet::kWalkerRadius};
    btSphereShape zoneShape{BusyPlanet::kZoneRadius};
    btSphereShape arrowShape{BusyPlanet::kArrowRadius};
    // wallArray points into these two vectors without copying them, so they must not be resized or
    // freed while wallShape is in use.
    std::vector<btScalar> wallVertices;
    std::vector<int> wallIndices;
    std::unique_ptr<btTriangleIndexVertexArray> wallArray;
    std::unique_ptr<btBvhTriangleMeshShape> wallShape;

    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    std::vector<std::unique_ptr<btRigidBody>> walkers;
    struct Zone {
        std::unique_ptr<btCollisionObject> object;
        BusyPlanet::Zone path;
        float angle = 0.0f;
    };
    std::vector<Zone> zones;
    struct Arrow {
        std::unique_ptr<btRigidBody> body;
        btVector3 start;
        int steps = 0;
    };
    std::vector<Arrow> arrows;

    explicit Impl(const BusyPlanet& planet) {
        // Bullet's default gravity runs down the y axis; here down is towards the planet's centre,
        // and Pull applies it.
        world.setGravity(btVector3(0, 0, 0));
        // Set before the first object is added, since the filter is asked only when a pair is
        // formed.
        world.getPairCache()->setOverlapFilterCallback(&rules);
        world.getSolverInfo().m_numIterations = 8;
        AddFixed(planetShape, btTransform::getIdentity(), Role::Fixed);
        BuildWall();
        for (const glm::vec3& up : planet.walkerUps) AddWalker(up);
        for (const BusyPlanet::Zone& zone : planet.zones) {
            Zone z{nullptr, zone, 0.0f};
            z.object = MakeFixed(zoneShape, btTransform(btQuaternion::getIdentity(), ToBt(zone.start)), Role::Trigger);
            world.addCollisionObject(z.object.get());
            zones.push_back(std::move(z));
        }
        for (const glm::vec3& start : planet.arrowStarts) AddArrow(ToBt(start));
    }

    ~Impl() {
        // The owning vectors are destroyed before the world, which would otherwise still list
        // freed objects.
        for (auto& w : walkers) world.removeRigidBody(w.get());
        for (auto& a : arrows) world.removeRigidBody(a.body.get());
        for (auto& z : zones) world.removeCollisionObject(z.object.get());
        for (auto& f : fixed) world.removeCollisionObject(f.get());
    }

    static std::unique_ptr<btCollisionObject> MakeFixed(btCollisionShape& shape, const btTransform& pose, Role role) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(pose);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found for a trigger, but the solver does not push anything away from
        // it.
        if (role == Role::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->setActivationState(DISABLE_DEACTIVATION);
        object->setUserIndex(static_cast<int>(role));
        return object;
    }

    void AddFixed(btCollisionShape& shape, const btTransform& pose, Role role) {
        fixed.push_back(MakeFixed(shape, pose, role));
        world.addCollisionObject(fixed.back().get());
    }

    void BuildWall() {
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        BusyPlanet::WallMesh(vertices, indices);
        for (const glm::vec3& v : vertices) wallVertices.insert(wallVertices.end(), {v.x, v.y, v.z});
        wallIndices.assign(indices.begin(), indices.end());
        wallArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(wallIndices.size() / 3), wallIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertices.size()), wallVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        wallShape = std::make_unique<btBvhTriangleMeshShape>(wallArray.get(), true);
        AddFixed(*wallShape, btTransform::getIdentity(), Role::Fixed);
    }

    // The caller must add the body to the world. Mass is 1, and with no motion state the pose is
    // written straight into the body. Damping stays zero because Pull applies the walkers' drag
    // itself.
    std::unique_ptr<btRigidBody> MakeBody(btCollisionShape& shape, const btTransform& pose) {
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        body->setDamping(0, 0);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserIndex(static_cast<int>(Role::Dynamic));
        return body;
    }

    void AddWalker(const glm::vec3& up) {
        const btVector3 axis = ToBt(up);
        // The capsule's long axis is y, so this turns y onto the walker's up, which must have unit
        // length. The centre sits at 20 + 1.2 = 21.2 and half the height is 0.9, so the feet start
        // 0.3 above the ground.
        const btQuaternion upright = shortestArcQuat(btVector3(0, 1, 0), axis);
        auto body =
            MakeBody(walkerShape, btTransform(upright, axis * (BusyPlanet::kPlanetRadius + BusyPlanet::kWalkerLift)));
        body->setAngularFactor(btVector3(0, 0, 0));  // upright: rotation frozen
        world.addRigidBody(body.get());
        walkers.push_back(std::move(body));
    }

    void AddArrow(const btVector3& start) {
        auto body = MakeBody(arrowShape, btTransform(btQuaternion::getIdentity(), start));
        // At speed 60 a step of 0.02 s covers 1.2, twelve radii, enough to jump a wall without
        // thickness. Motion above this threshold in one step gets a swept test.
        body->setCcdMotionThreshold(BusyPlanet::kArrowRadius);  // the smallest half extent, as the wrapper sets it
        body->setCcdSweptSphereRadius(BusyPlanet::kArrowRadius * 0.9f);
        world.addRigidBody(body.get());
        // The body has no velocity yet: an arrow left alone waits until the 41st Aim, when its
        // step count passes 40 and it is first shot.
        arrows.push_back({std::move(body), start, 0});
    }

    // Adds the acceleration to the velocity, then scales by the drag: with dt 0.02 the factor is
    // 0.98, and the clamp keeps a dt above 1 from reversing the motion. At (21, 0, 0) the sideways
    // part is 21 * 0.05 = 1.05 along z; it fades to zero at the poles. The walker must not be at
    // the origin, which has no direction.
    void Pull(btRigidBody& walker, float dt) {
        const btVector3 p = walker.getWorldTransform().getOrigin();
        const btVector3 pull = -p.normalized() * BusyPlanet::kPull + p.cross(btVector3(0, 1, 0)) * BusyPlanet::kWalk;
        const btVector3 v =
            (walker.getLinearVelocity() + pull * dt) * std::max(0.0f, 1.0f - BusyPlanet::kWalkerDrag * dt);
        walker.setLinearVelocity(v);
        walker.setAngularVelocity(btVector3(0, 0, 0));
    }

    void MoveZone(Zone& zone, float dt) {
        zone.angle += zone.path.speed * dt;
        // Turning the start by the total angle, not the last position by a small one, keeps
        // rounding errors from changing the orbit's radius.
        const btQuaternion turn(ToBt(zone.path.axis), zone.angle);
        zone.object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), quatRotate(turn, ToBt(zone.path.start))));
    }

    void Aim(Arrow& arrow) {
        const btVector3 p = arrow.body->getWorldTransform().getOrigin();
        // The check also advances the step count while the arrow is in range, so it must run once
        // per step.
        if (!BusyPlanet::ArrowIsDone({p.x(), p.y(), p.z()}, arrow.steps)) return;
        arrow.steps = 0;
        const btTransform pose(btQuaternion::getIdentity(), arrow.start);
        arrow.body->setWorldTransform(pose);
        arrow.body->setInterpolationWorldTransform(pose);
        arrow.body->setLinearVelocity(btVector3(BusyPlanet::kArrowSpeed, 0, 0));
    }

    long CountTouching() {
        long touching = 0;
        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            // A manifold can exist with no contacts, or with points still apart. The break counts
            // a pair once: distances 0.02 and -0.001 add one, 0.02 alone adds none.
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() <= kTouchDistance) {
                    ++touching;
                    break;
                }
        }
        return touching;
    }
};

BareBulletPlanet::BareBulletPlanet(const BusyPlanet& planet) : _impl(std::make_unique<Impl>(planet)) {}
BareBulletPlanet::~BareBulletPlanet() = default;

void BareBulletPlanet::Step(float seconds) {
    Impl& w = *_impl;
    for (auto& walker : w.walkers) w.Pull(*walker, seconds);
    for (auto& zone : w.zones) w.MoveZone(zone, seconds);
    for (auto& arrow : w.arrows) w.Aim(arrow);
    // Zero substeps make Bullet take one step of exactly this length, without splitting or
    // interpolating. The moves above come first so that this step sees them, and the count comes
    // after it.
    w.world.stepSimulation(seconds, 0, seconds);
    _touching = w.CountTouching();
}

}  // namespace tavrill

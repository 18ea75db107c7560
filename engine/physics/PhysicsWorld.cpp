/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world, steps it, and carries poses
 * and velocities back to the components. Changes mostly just mark slots dirty; Flush later places
 * dirty colliders and then rebuilds dirty bodies. A step drops leaving components, flushes, copies
 * moved transforms into Bullet, applies forces, simulates, writes back and finally updates the
 * contacts, and that order matters. Ray and sphere queries flush and sync poses too, without
 * stepping. Transform version numbers, remembered in the slots, tell moves made by other code from
 * the writes made here.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/QueryCallbacks.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeFactory.h"

namespace tavrill {
namespace {

// Longer rays are cut to this, so an infinite maxDistance still gives a finite end point.
constexpr float kMaxRayLength = 1e5f;
// Bullet treats a mass of zero as immovable, so a dynamic body never goes below this.
constexpr float kMinimumMass = 1e-4f;

// Leaves out scale, which goes into the built shape and the offset instead.
btTransform PoseOf(const Transform& t) { return ToBullet(t.Position(), t.Rotation()); }

// The Bullet pose of a body whose own pose is `position` and `rotation`.
btTransform BulletPose(const BodySlot& b) { return ToBullet(b.position, b.rotation) * b.centre; }

// A lone convex part on the body's own object stands for the whole body. Off
// centre it can, without a compound, only on a body that physics never
// turns: its pivot stays the body's origin.
bool CanBeDirect(const BodySlot& b) {
    // A part on a child object can move within the body, which only a compound's child transforms
    // can express.
    if (b.parts.size() != 1 || b.parts[0]->collider->GetGameObject() != b.body->GetGameObject()) return false;
    if (!b.parts[0]->shape->isConvex()) return false;
    if (b.parts[0]->offset.getOrigin().length2() == 0) return true;
    // The masked compare asks for every bit of kFreezeRotation: with one axis free, the body would
    // turn about the part's centre instead of its own origin.
    return !b.body->IsKinematic() && (b.body->Constraints() & kFreezeRotation) == kFreezeRotation;
}

// A factor of 0 locks an axis and 1 leaves it free: with only the `y` bit set the result is (1, 0,
// 1).
btVector3 FreezeFactor(std::uint32_t constraints, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return btVector3(constraints & x ? 0 : 1, constraints & y ? 0 : 1, constraints & z ? 0 : 1);
}

// Inertia of a solid box the size of the shape's bounds: what Bullet does for
// compounds, and safe for triangle meshes, which have none of their own.
btVector3 BoundsInertia(const btCollisionShape& shape, btScalar mass) {
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    // These are full edge lengths, hence the division by 12 below. Edges of 1, 2 and 3 with mass
    // 12 give (4 + 9, 1 + 9, 1 + 4) = (13, 10, 5).
    btVector3 l = max - min;
    return btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(), l.x() * l.x() + l.y() * l.y()) *
           (mass / 12);
}

}  // namespace

// Members are built in declaration order, so `layers` must stay ahead of `scene`, which is
// constructed from it. The slots come after the scene and die before it, so the world's destructor
// has to take their objects out of Bullet first.
struct PhysicsWorld::Impl {
    explicit Impl(Engine& e) : engine(e), scene(layers), contacts(e) {}

    Engine& engine;
    LayerMatrix layers;
    BulletScene scene;
    ContactTracker contacts;
    // Each slot has its own heap allocation, because raw pointers to it are kept in `_slot`,
    // `parts`, `bodySlot` and Bullet's user pointers. They must survive growth of the vector and
    // the swaps done on removal, which also means the order here is not stable.
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    // Scratch lists, cleared and refilled on use, so their storage carries over between calls.
    std::vector<Collider*> leavingColliders;
    std::vector<Rigidbody*> leavingBodies;
    std::vector<Collider*> subtree;
    // Incremented before use, so the first id is 1. Unlike a slot's index, an id stays with its
    // collider for as long as it is registered.
    std::uint32_t nextId = 0;
    // Flush returns at once while this is false, so code that sets a slot's dirty flag must raise
    // this as well.
    bool anyDirty = false;
    // Clock readings of the last pose sync. The starting values match no ordinary reading, so the
    // first query does sync.
    std::uint64_t posesSyncedFrame = ~0ull;
    double posesSyncedFixedTime = -1.0;
    Engine::SystemId stepSystem = 0;
    Engine::SystemId interpolateSystem = 0;

    // ------------------------------------------------------------ placement

    BodySlot* FindBodySlot(const Collider& collider) {
        // Walks from the collider's own object to the root, so the nearest registered body wins. A
        // Rigidbody without a slot is passed over and the search goes on above it; null means no
        // body owns the collider.
        for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
            for (const auto& component : t->GetGameObject()->Components())
                if (auto* body = component->As<Rigidbody>(); body && body->_slot) return body->_slot;
        return nullptr;
    }

    // Undoes RebuildBody and leaves the body dirty, so the next Flush builds it again. On a body
    // already out, the Bullet removal is skipped and the other fields are simply reset.
    void TakeOutOfWorld(BodySlot& b) {
        if (b.inBullet) scene.World().removeRigidBody(b.rigid.get());
        b.inWorld = b.inBullet = false;
        // Bullet holds the shape by raw pointer, so it is switched to the slot's own empty shape
        // before the compound is freed or a part's shape is replaced.
        b.rigid->setCollisionShape(&b.empty);
        b.compound.reset();
        b.direct = nullptr;
        b.centre = btTransform::getIdentity();
        for (ColliderSlot* part : b.parts) part->isPart = false;
        b.parts.clear();
        b.childParts = false;
        b.pairView.empty = true;
        b.dirty = true;
        anyDirty = true;
    }

    void RemoveOwnObject(ColliderSlot& s) {
        if (!s.object) return;
        // The Bullet world keeps a raw pointer, so the object must leave it before being freed.
        scene.World().removeCollisionObject(s.object.get());
        s.object.reset();
    }

    // Rebuilds a collider from its component's current state. A solid collider under a body
    // becomes a part of that body and gets no object of its own; a trigger, or a solid without a
    // body, gets a separate collision object that SyncColliders moves.
    void Place(ColliderSlot& s) {
        // RebuildBody skips colliders that are still dirty, so the flag must be down before the
        // body gathers its parts.
        s.dirty = false;
        RemoveOwnObject(s);
        // Here `bodySlot` still names the previous owner, which may differ from the one found
        // below. It must let go of the old shape before BuildShape replaces it.
        if (s.isPart && s.bodySlot) TakeOutOfWorld(*s.bodySlot);
        Collider& c = *s.collider;
        const Transform& t = c.GetTransform();
        glm::vec3 scale = t.LossyScale();
        BuildShape(s, c.Shape(), scale);
        s.builtScale = scale;
        s.trigger = c.IsTrigger();
        s.bodySlot = FindBodySlot(c);
        s.body = s.bodySlot ? s.bodySlot->body : nullptr;
        s.onBodyObject = s.body && s.body->GetGameObject() == c.GetGameObject();
        // Bullet poses carry no scale, so the centre is scaled here: centre (0, 1, 0) at scale 2
        // gives an offset of (0, 2, 0).
        s.offset = btTransform(btQuaternion::getIdentity(), ToBullet(c.Center() * scale));
        if (s.bodySlot && !s.trigger) {
            TakeOutOfWorld(*s.bodySlot);  // rebuilt with this part before the next step
            return;
        }
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.object->setUserPointer(&s);
        // The tag tells this slot type from the BodySlot that a rigid body stores in the same
        // untyped user pointer.
        s.object->setUserIndex(kColliderSlotTag);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Bullet still finds the contacts of such an object but does not push anything apart.
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        s.object->setActivationState(DISABLE_DEACTIVATION);
        s.pairView = {c.GetGameObject()->Layer(), c.ExcludeLayers(), s.body, s.trigger, false, false};
        s.object->setWorldTransform(PoseOf(t) * s.offset);
        s.seenVersion = t.Version();
        scene.World().addCollisionObject(s.object.get());
    }

    // Expresses the collider's world pose in the body's frame, then adds its centre offset.
    // Without rotation, a body at x = 5 and a child at x = 7 with offset 1 give 7 - 5 + 1 = 3. The
    // caller inverts the body pose once and shares it among the parts.
    btTransform PartPose(const ColliderSlot& part, const btTransform& bodyInverse) {
        return bodyInverse * PoseOf(part.collider->GetTransform()) * part.offset;
    }

    // Takes in a pose that other code wrote to the transform. WriteBackBodies and
    // InterpolateBodies store the version left by their own writes in `seenVersion`, so those are
    // not mistaken for such a move.
    void AdoptTransformIfMoved(BodySlot& b) {
        const Transform& t = b.body->GetTransform();
        unsigned version = t.Version();
        if (version == b.seenVersion) return;
        b.seenVersion = version;
        b.position = t.Position();
        b.rotation = t.Rotation();
        // Both ends of the interpolation jump together, or the body would be shown gliding across
        // the gap.
        b.previousPosition = b.position;
        b.previousRotation = b.rotation;
        // Out of the world, only the slot's pose changes; RebuildBody hands it to Bullet later.
        if (!b.inWorld) return;
        b.rigid->setWorldTransform(BulletPose(b));
        // A kinematic body keeps its last pose as the start of the move, so
        // Bullet derives the velocity it pushes with; a dynamic one teleports.
        if (!b.body->IsKinematic()) {
            b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
            b.rigid->updateInertiaTensor();  // a kinematic body has none to turn
        }
    }

    // Gathers the placed solid colliders that name this body, picks one shape for them, then sets
    // mass, limits, pose and velocity before adding the body to Bullet. Dirty colliders are
    // skipped, so they must be placed first, as Flush does.
    void RebuildBody(BodySlot& b) {
        b.dirty = false;
        if (b.inWorld) TakeOutOfWorld(b);
        // TakeOutOfWorld raised the flag again; left up, it would cause a rebuild on every flush.
        b.dirty = false;
        // Part poses are measured against the body's pose below, so an outside move has to be
        // taken in first.
        AdoptTransformIfMoved(b);
        Rigidbody& r = *b.body;
        for (auto& s : colliders)
            if (s->bodySlot == &b && !s->trigger && s->shape && !s->dirty) b.parts.push_back(s.get());
        btTransform pose = ToBullet(b.position, b.rotation);
        btTransform inverse = pose.inverse();
        // Built even when a direct part is used, because an off-centre direct part takes its
        // inertia from the compound's bounds.
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        for (ColliderSlot* part : b.parts) {
            // Children are added in the order of `parts`, so an index means the same in both;
            // SyncParts relies on that.
            b.compound->addChildShape(PartPose(*part, inverse), part->shape.get());
            part->isPart = true;
            part->seenVersion = part->collider->GetTransform().Version();
            b.childParts |= part->collider->GetGameObject() != r.GetGameObject();
        }
        b.direct = CanBeDirect(b) ? b.parts[0] : nullptr;
        // A direct part puts the Bullet object at the part's centre rather than at the body's
        // origin. BulletPose adds this shift and WriteBackBodies takes it off again.
        b.centre = b.direct ? b.parts[0]->offset : btTransform::getIdentity();
        btCollisionShape* shape = b.parts.empty() ? static_cast<btCollisionShape*>(&b.empty)
                                  : b.direct      ? b.parts[0]->shape.get()
                                                  : b.compound.get();
        btRigidBody& rigid = *b.rigid;
        rigid.setCollisionShape(shape);
        if (r.IsKinematic()) {
            // Zero mass means infinite inertia to Bullet, so contacts cannot push the body.
            rigid.setMassProps(0, btVector3(0, 0, 0));
            rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btScalar mass = std::max(r.Mass(), kMinimumMass);
            btVector3 inertia = mass * btVector3(0.1f, 0.1f, 0.1f);  // a ball of radius 0.5 while shapeless
            // The shape's own inertia is about its own centre, so it is used only when that is the
            // body's origin. Triangle meshes never get here, since a direct part must be convex.
            if (b.direct && b.centre == btTransform::getIdentity())
                b.parts[0]->shape->calculateLocalInertia(mass, inertia);
            else if (!b.parts.empty())
                inertia = BoundsInertia(*b.compound, mass);
            rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.setMassProps(mass, inertia);
        }
        std::uint32_t frozen = r.Constraints();
        // Bullet applies these factors to its own impulses; ApplyForces reads them back for the
        // velocities it works out itself.
        rigid.setLinearFactor(FreezeFactor(frozen, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
        rigid.setAngularFactor(FreezeFactor(frozen, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
        rigid.setDamping(0, 0);  // drag is ours: see ApplyForces
        rigid.setFriction(r.Friction());
        rigid.setWorldTransform(pose * b.centre);
        rigid.setInterpolationWorldTransform(pose * b.centre);
        // The Rigidbody keeps its velocity across rebuilds, so a body changed in flight goes on
        // moving.
        rigid.setLinearVelocity(ToBullet(r._velocity));
        rigid.setAngularVelocity(ToBullet(r._angularVelocity));
        rigid.updateInertiaTensor();
        SetContinuous(b);
        // Setting a velocity does not wake a sleeping Bullet body, so ApplyForces would have no
        // effect on one that had been put to sleep.
        rigid.setActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
        // A body without solid parts counts as in the world but is not handed to Bullet;
        // IntegrateAlone moves it.
        b.inBullet = !b.parts.empty();
        b.pairView = {r.GetGameObject()->Layer(), ExcludedByEveryPart(b), &r, false, !r.IsKinematic(), b.parts.empty()};
        if (b.inBullet) scene.World().addRigidBody(&rigid);
    }

    // A body is one Bullet object: it passes by a layer only when all its parts do.
    static std::uint32_t ExcludedByEveryPart(const BodySlot& b) {
        // Starts from all bits and keeps those shared by every part: masks 0110 and 0011 leave
        // 0010. Without parts the start is 0, as all bits would mean excluding every layer.
        std::uint32_t excluded = b.parts.empty() ? 0u : ~0u;
        for (const ColliderSlot* part : b.parts) excluded &= part->collider->ExcludeLayers();
        return excluded;
    }

    // A threshold of 0 turns Bullet's sweep off. Otherwise it is half the thinnest extent, the
    // motion per step beyond which the body is swept: bounds of 1 x 0.2 x 1 give 0.1, and a swept
    // sphere of radius 0.09 that stays within the shape.
    void SetContinuous(BodySlot& b) {
        btScalar threshold = 0;
        // An off-centre body used to be a compound, which Bullet never
        // sweeps: it steps as it always did.
        if (b.body->Continuous() && !b.parts.empty() && b.centre == btTransform::getIdentity()) {
            btVector3 min, max;
            b.rigid->getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
            btVector3 half = (max - min) * btScalar(0.5);
            threshold = std::min({half.x(), half.y(), half.z()});
        }
        b.rigid->setCcdMotionThreshold(threshold);
        b.rigid->setCcdSweptSphereRadius(threshold * btScalar(0.9));
    }

    void Flush() {
        if (!anyDirty) return;
        // Cleared before the work, so a request raised during the loops is kept for the next call.
        anyDirty = false;
        // Colliders go first: placing a solid one marks its body dirty, and the second loop then
        // rebuilds that body in the same call.
        for (std::size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i]->dirty) Place(*colliders[i]);
        for (auto& b : bodies)
            if (b->dirty) RebuildBody(*b);
    }

    // ------------------------------------------------------------ stepping

    void PurgeLeaving(PhysicsWorld& world) {
        // Only a queued destroy or the engine's end marks a component as leaving.
        if (!engine.HasQueuedDestroys() && !engine.IsShuttingDown()) return;
        // Leaving components are collected first and unregistered afterwards, because Unregister
        // swaps and shrinks the very list being walked.
        leavingColliders.clear();
        for (auto& s : colliders)
            if (IsLeaving(*s->collider)) leavingColliders.push_back(s->collider);
        for (Collider* c : leavingColliders)
            if (c->_slot) world.Unregister(*c);
        leavingBodies.clear();
        for (auto& b : bodies)
            if (IsLeaving(*b->body)) leavingBodies.push_back(b->body);
        for (Rigidbody* r : leavingBodies)
            if (r->_slot) world.Unregister(*r);
    }

    // Moves only colliders with an object of their own. Parts of a body have none; they go with
    // the body, and SyncParts handles those on child objects.
    void SyncColliders() {
        for (auto& s : colliders) {
            if (!s->object) continue;
            const Transform& t = s->collider->GetTransform();
            unsigned version = t.Version();
            if (version == s->seenVersion) continue;
            if (FollowBody(*s, version)) continue;
            // A land growing out of the ground: its shape is rebuilt at the new scale.
            if (t.LossyScale() != s->builtScale) {
                Place(*s);
                continue;
            }
            s->seenVersion = version;
            s->object->setWorldTransform(PoseOf(t) * s->offset);
        }
    }

    // A trigger on a body's own object that only the body's last write moved
    // sits at the pose written: no need to ask the transform for it.
    bool FollowBody(ColliderSlot& s, unsigned version) {
        const BodySlot* b = s.bodySlot;
        // The versions are comparable only because a collider on the body's object shares its
        // Transform; a child has a version of its own.
        if (!s.onBodyObject || !b || version != b->writtenVersion) return false;
        s.seenVersion = version;
        s.object->setWorldTransform(ToBullet(b->writtenPosition, glm::normalize(b->writtenRotation)) * s.offset);
        return true;
    }

    // Parts on child objects follow their own transforms within the body.
    void SyncParts(BodySlot& b) {
        if (!b.childParts) return;
        GameObject* owner = b.body->GetGameObject();
        bool changed = false;
        btTransform inverse;
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            ColliderSlot& part = *b.parts[i];
            if (part.collider->GetGameObject() == owner) continue;
            unsigned version = part.collider->GetTransform().Version();
            if (version == part.seenVersion) continue;
            part.seenVersion = version;
            // Inverted at the first part that moved and then reused, so a body whose parts all
            // stayed put pays nothing.
            if (!changed) inverse = ToBullet(b.position, b.rotation).inverse();
            changed = true;
            // The false puts off the compound's bounds, which are recalculated once after the
            // loop.
            b.compound->updateChildTransform(static_cast<int>(i), PartPose(part, inverse), false);
        }
        if (changed) b.compound->recalculateLocalAabb();
    }

    // Transform writes are taken in before move requests, so a requested position or rotation
    // overrides one written to the transform. Each request is used up by one step.
    void SyncBodyPose(BodySlot& b) {
        AdoptTransformIfMoved(b);
        Rigidbody& r = *b.body;
        if (r._hasMovePosition || r._hasMoveRotation) {
            if (r._hasMovePosition) b.position = r._movePosition;
            if (r._hasMoveRotation) b.rotation = r._moveRotation;
            r._hasMovePosition = r._hasMoveRotation = false;
            b.rigid->setWorldTransform(BulletPose(b));
            if (!r.IsKinematic()) {
                b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
                // The world-space inertia depends on the rotation just changed, and ApplyForces
                // reads it next.
                b.rigid->updateInertiaTensor();
            }
        }
    }

    // Adds up the step's forces here instead of in Bullet. Lasting effects are scaled by `dt`,
    // instant ones are not. With velocity 10, acceleration -10, drag 0.5 and `dt` 0.02, the result
    // is (10 - 0.2) * (1 - 0.01) = 9.702.
    void ApplyForces(BodySlot& b, float dt) {
        Rigidbody& r = *b.body;
        btRigidBody& rigid = *b.rigid;
        btVector3 v = ToBullet(r._velocity + r._acceleration * dt + r._velocityChange) * rigid.getLinearFactor();
        // Without the floor, strong drag would reverse the motion: drag 100 at `dt` 0.02 gives 1 -
        // 2 = -1, which becomes 0 and stops the body.
        v *= std::max(0.0f, 1.0f - r._drag * dt);
        btVector3 angularImpulse = ToBullet(r._torque * dt + r._angularImpulse);
        // Torque is turned into a change of spin by the inverse inertia, while the angular
        // acceleration and velocity change are added directly and ignore it.
        btVector3 w = ToBullet(r._angularVelocity + r._angularAcceleration * dt + r._angularVelocityChange) +
                      rigid.getInvInertiaTensorWorld() * angularImpulse;
        w *= rigid.getAngularFactor();
        w *= std::max(0.0f, 1.0f - r._angularDrag * dt);
        r._velocity = ToGlm(v);
        r._angularVelocity = ToGlm(w);
        // Emptied once used, so a force acts for one step unless it is added again.
        r._acceleration = r._velocityChange = r._torque = r._angularImpulse = glm::vec3(0.0f);
        r._angularAcceleration = r._angularVelocityChange = glm::vec3(0.0f);
        rigid.setLinearVelocity(v);
        rigid.setAngularVelocity(w);
    }

    void PrepareBodies(float dt) {
        for (auto& slot : bodies) {
            BodySlot& b = *slot;
            if (!b.inWorld) continue;
            SyncBodyPose(b);
            SyncParts(b);
            // Recorded after the pose sync, so interpolation starts from the pose this step begins
            // with, not from before a teleport.
            b.previousPosition = b.position;
            b.previousRotation = b.rotation;
            if (!b.body->IsKinematic()) ApplyForces(b, dt);
            // Read after ApplyForces, so it includes this step's forces but none of the solver's
            // changes.
            b.velocityBeforeStep = b.body->_velocity;
        }
    }

    // A body with only triggers (or nothing) on it moves without Bullet.
    void IntegrateAlone(BodySlot& b, float dt) {
        btRigidBody& rigid = *b.rigid;
        if (b.body->IsKinematic()) {
            // The interpolation pose is still where the last step ended and the world pose is the
            // new target, so their difference over `dt` is the velocity: 0.1 in 0.02 seconds gives
            // 5.
            const btTransform& from = rigid.getInterpolationWorldTransform();
            const btTransform& to = rigid.getWorldTransform();
            btVector3 linear = (to.getOrigin() - from.getOrigin()) / dt, angular(0, 0, 0);
            // Most kinematic movers only slide: the turn (an acos) is worked out only when there is one.
            if (from.getBasis() != to.getBasis()) btTransformUtil::calculateVelocity(from, to, dt, linear, angular);
            rigid.setLinearVelocity(linear);
            rigid.setAngularVelocity(angular);
            // Closes the move; otherwise a body that has stopped would report the same velocity
            // again next step.
            rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
            return;
        }
        btTransform next;
        btTransformUtil::integrateTransform(rigid.getWorldTransform(), rigid.getLinearVelocity(),
                                            rigid.getAngularVelocity(), dt, next);
        rigid.setWorldTransform(next);
        rigid.setInterpolationWorldTransform(next);
    }

    void WriteBackBodies(float dt) {
        for (auto& slot : bodies) {
            BodySlot& b = *slot;
            if (!b.inWorld) continue;
            if (!b.inBullet) IntegrateAlone(b, dt);
            Rigidbody& r = *b.body;
            const btTransform& world = b.rigid->getWorldTransform();
            // Bullet holds pose * centre, so multiplying by the inverse centre recovers the body's
            // own pose. Most of the work is skipped when there is no shift.
            const btTransform pose = b.centre == btTransform::getIdentity() ? world : world * b.centre.inverse();
            b.position = ToGlm(pose.getOrigin());
            b.rotation = ToGlm(pose.getRotation());
            r._velocity = ToGlm(b.rigid->getLinearVelocity());
            r._angularVelocity = ToGlm(b.rigid->getAngularVelocity());
            if (r.Interpolate() && !r.IsKinematic()) continue;  // the animation stage shows it
            Transform& t = r.GetTransform();
            // A resting body: nothing to write, and its children stay clean.
            if (b.position == b.writtenPosition && b.rotation == b.writtenRotation && t.Version() == b.writtenVersion)
                continue;
            t.SetPositionAndRotation(b.position, b.rotation);
            // Read after the write, so AdoptTransformIfMoved does not take it for an outside move.
            // The copy in `writtenVersion` lets FollowBody recognise the same write.
            b.seenVersion = t.Version();
            b.writtenPosition = b.position;
            b.writtenRotation = b.rotation;
            b.writtenVersion = b.seenVersion;
        }
    }

    void SyncPosesForQuery() {
        // Poses are synced once per pair of frame count and fixed time. A transform moved after
        // that is picked up when either clock changes or at the next step.
        if (posesSyncedFrame == engine.FrameCount() && posesSyncedFixedTime == engine.FixedNow()) return;
        posesSyncedFrame = engine.FrameCount();
        posesSyncedFixedTime = engine.FixedNow();
        SyncColliders();
        for (auto& b : bodies)
            if (b->inWorld) {
                // Only transform writes are taken in here; pending move requests wait for the
                // step, which needs them to derive velocities.
                AdoptTransformIfMoved(*b);
                SyncParts(*b);
            }
        // Queries search by the broad phase's bounds, which would otherwise still be those of the
        // old poses.
        scene.World().updateAabbs();
    }
};

// ---------------------------------------------------------------- service

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>(Engine::Current())) {
    _impl->stepSystem = _impl->engine.AddSystem(Stage::FixedStep, [this] { Step(Engine::kFixedDeltaTime); });
    // First in the animation stage: after Update, before LateUpdate moves cameras.
    _impl->interpolateSystem = _impl->engine.AddSystem(
        Stage::Animation, [this] { InterpolateBodies(); }, INT_MIN);
}

// The system callbacks capture `this`, so they go first. Objects then leave Bullet before their
// slots are freed, and `_slot` is cleared so that components outliving the world hold no dangling
// pointer.
PhysicsWorld::~PhysicsWorld() {
    _impl->engine.RemoveSystem(_impl->stepSystem);
    _impl->engine.RemoveSystem(_impl->interpolateSystem);
    for (auto& b : _impl->bodies) {
        if (b->inBullet) _impl->scene.World().removeRigidBody(b->rigid.get());
        b->body->_slot = nullptr;
    }
    for (auto& s : _impl->colliders) {
        _impl->RemoveOwnObject(*s);
        s->collider->_slot = nullptr;
    }
}

void PhysicsWorld::Step(float seconds) {
    Impl& w = *_impl;
    // Comes before Flush, so nothing is built for a component that is about to go.
    w.PurgeLeaving(*this);
    w.Flush();
    w.SyncColliders();
    w.PrepareBodies(seconds);
    // With zero substeps Bullet advances once by exactly `seconds` and keeps no leftover time of
    // its own.
    w.scene.World().stepSimulation(seconds, 0, seconds);
    w.WriteBackBodies(seconds);
    // Stamped before the contact update, so a query made from a callback does not sync the poses
    // again.
    w.posesSyncedFrame = w.engine.FrameCount();
    w.posesSyncedFixedTime = w.engine.FixedNow();
    w.contacts.Update(w.scene.Dispatcher());
}

void PhysicsWorld::InterpolateBodies() {
    Impl& w = *_impl;
    // The share of a fixed step that has passed since the last one: 0.005 into a step of 0.02
    // gives 0.25, a quarter of the way from the previous pose to the current one.
    float alpha = static_cast<float>((w.engine.Now() - w.engine.FixedNow()) / Engine::kFixedDeltaTime);
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    for (auto& slot : w.bodies) {
        BodySlot& b = *slot;
        Rigidbody& r = *b.body;
        if (!b.inWorld || !r.Interpolate() || r.IsKinematic()) continue;
        Transform& t = r.GetTransform();
        t.SetPositionAndRotation(glm::mix(b.previousPosition, b.position, alpha),
                                 Math::Slerp(b.previousRotation, b.rotation, alpha));
        // The simulated pose stays in `position`; without this line the next step would adopt the
        // blended one as a teleport.
        b.seenVersion = t.Version();
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
    Impl& w = *_impl;
    float length = glm::length(direction);
    // Written as a negated comparison so that a NaN distance is refused too.
    if (length < Math::kEpsilon || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxRayLength);
    w.Flush();
    w.SyncPosesForQuery();
    glm::vec3 to = origin + direction / length * maxDistance;
    ClosestRayCallback callback({layerMask, hitTriggers});
    w.scene.World().rayTest(ToBullet(origin), ToBullet(to), callback);
    // On a miss `hit` is left untouched.
    if (!callback.hitCollider) return false;
    float fraction = callback.m_closestHitFraction;
    hit.Point = origin + (to - origin) * fraction;
    hit.Normal = callback.hitNormal;
    // The ray ends at `maxDistance`, so the fraction scales it directly: 0.25 of 40 is 10.
    hit.Distance = maxDistance * fraction;
    hit.Collider = callback.hitCollider;
    return true;
}

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                        std::vector<Collider*>& out, bool hitTriggers) {
    Impl& w = *_impl;
    w.Flush();
    w.SyncPosesForQuery();
    // Keeps a zero or negative radius from making a degenerate sphere.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
    std::size_t before = out.size();
    OverlapCallback callback({layerMask, hitTriggers}, probe, out);
    w.scene.World().contactTest(&probe, callback);
    return out.size() - before;
}

bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    // An unregistered collider has no id and touches nothing.
    if (!a._slot || !b._slot) return false;
    return _impl->contacts.AreTouching(a._slot->id, b._slot->id);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    Impl& w = *_impl;
    // Returns when the pair already behaves as asked, which avoids rebuilding the whole world.
    if (w.layers.Collide(a, b) == !ignore) return;
    w.layers.SetIgnore(a, b, ignore);
    // Pairs already found stay cached in the broad phase: place everything again.
    for (auto& s : w.colliders) s->dirty = true;
    for (auto& body : w.bodies) body->dirty = true;
    w.anyDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return !_impl->layers.Collide(a, b); }

std::size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.size(); }
std::size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider& collider) {
    if (collider._slot) return;
    Impl& w = *_impl;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->id = ++w.nextId;
    // Lets Unregister find the slot's place without a search.
    slot->index = w.colliders.size();
    collider._slot = slot.get();
    w.colliders.push_back(std::move(slot));
    w.anyDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderSlot* s = collider._slot;
    if (!s) return;
    Impl& w = *_impl;
    // Saved now because the slot is freed by `pop_back`, while the contacts still need the id.
    std::uint32_t id = s->id;
    w.RemoveOwnObject(*s);
    if (s->isPart && s->bodySlot) w.TakeOutOfWorld(*s->bodySlot);
    collider._slot = nullptr;
    std::size_t index = s->index;
    // The last slot fills the gap and its index is corrected: removing index 1 of 4 moves slot 3
    // to index 1.
    if (index + 1 != w.colliders.size()) {
        std::swap(w.colliders[index], w.colliders.back());
        w.colliders[index]->index = index;
    }
    w.colliders.pop_back();
    // Runs last, when the list is whole again and the collider no longer counts as registered.
    w.contacts.Forget(collider, id);
}

void PhysicsWorld::OnEngineShutdown() { _impl->contacts.Silence(); }

void PhysicsWorld::MarkDirty(Collider& collider) {
    if (!collider._slot) return;
    collider._slot->dirty = true;
    _impl->anyDirty = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body._slot) return;
    Impl& w = *_impl;
    auto slot = std::make_unique<BodySlot>();
    slot->body = &body;
    slot->index = w.bodies.size();
    slot->position = body.GetTransform().Position();
    slot->rotation = body.GetTransform().Rotation();
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, &slot->empty);
    slot->rigid = std::make_unique<btRigidBody>(info);
    slot->rigid->setUserPointer(slot.get());
    slot->rigid->setUserIndex(kBodySlotTag);
    body._slot = slot.get();
    w.bodies.push_back(std::move(slot));
    // Needs `_slot` set above, or it would return at once and leave the colliders below unclaimed.
    MarkHierarchyDirty(body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    BodySlot* b = body._slot;
    if (!b) return;
    Impl& w = *_impl;
    w.TakeOutOfWorld(*b);
    // Triggers name the body too without being parts, so all colliders are searched. Being dirty,
    // each looks for another body above it at the next Flush, or goes on without one.
    for (auto& s : w.colliders)
        if (s->bodySlot == b) {
            s->bodySlot = nullptr;
            s->body = nullptr;
            s->dirty = true;
        }
    body._slot = nullptr;
    std::size_t index = b->index;
    if (index + 1 != w.bodies.size()) {
        std::swap(w.bodies[index], w.bodies.back());
        w.bodies[index]->index = index;
    }
    w.bodies.pop_back();
    w.anyDirty = true;
}

void PhysicsWorld::MarkDirty(Rigidbody& body) {
    if (!body._slot) return;
    body._slot->dirty = true;
    _impl->anyDirty = true;
}

void PhysicsWorld::MarkHierarchyDirty(Rigidbody& body) {
    if (!body._slot) return;
    Impl& w = *_impl;
    MarkDirty(body);
    // Colliders below may now belong to this body, and its old parts to another.
    w.subtree.clear();
    body.GetGameObject()->GetComponentsInChildren(w.subtree, true);
    for (Collider* c : w.subtree) MarkDirty(*c);
    // Catches colliders that still name this body but no longer sit below it, which the walk down
    // the hierarchy cannot find.
    for (auto& s : w.colliders)
        if (s->bodySlot == body._slot) s->dirty = true;
}

}  // namespace tavrill

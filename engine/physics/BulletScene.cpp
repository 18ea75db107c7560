#include "engine/physics/BulletScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PairCache.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"

namespace tavrill {
namespace {

const PairView& View(const btCollisionObject& object) {
    static const PairView kNothing;
    if (object.getUserIndex() == kColliderSlotTag)
        return static_cast<const ColliderSlot*>(object.getUserPointer())->pairView;
    if (object.getUserIndex() == kBodySlotTag) return static_cast<const BodySlot*>(object.getUserPointer())->pairView;
    return kNothing;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return ShouldMeet(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                      *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

bool PairFilter::ShouldMeet(const btCollisionObject& objectA, const btCollisionObject& objectB) const {
    const PairView& a = View(objectA);
    const PairView& b = View(objectB);
    if (a.empty || b.empty) return false;
    if (!_layers.Collide(a.layer, b.layer)) return false;
    if (((a.excludeLayers >> b.layer) | (b.excludeLayers >> a.layer)) & 1u) return false;
    if (a.body && a.body == b.body) return false;
    // Two colliders without a body never move against each other: a fixed
    // trigger over fixed ground would only repeat the same overlap forever.
    if (a.trigger || b.trigger) return a.body || b.body;
    return a.dynamic || b.dynamic;
}

BulletScene::BulletScene(const LayerMatrix& layers)
    : _filter(layers),
      _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _pairs(std::make_unique<PairCache>()),
      _broadphase(std::make_unique<btDbvtBroadphase>(_pairs.get())),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())) {
    _dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &_sphereCapsule);
    _dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_sphereCapsule);
    _world->setGravity(btVector3(0, 0, 0));  // the game pulls its bodies itself
    _world->getPairCache()->setOverlapFilterCallback(&_filter);
    _world->getSolverInfo().m_numIterations = 8;
}

BulletScene::~BulletScene() {
    // The world must let go of its objects before it dies; their owners
    // (collider and body slots) have removed them by now.
    _world.reset();
}

}  // namespace tavrill

#include "engine/physics/BulletScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"

namespace tavrill {
namespace {

struct ProxyView {
    int layer = 0;
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    bool empty = false;
};

ProxyView View(const btCollisionObject& object) {
    ProxyView view;
    if (object.getUserIndex() == kColliderSlotTag) {
        auto* slot = static_cast<const ColliderSlot*>(object.getUserPointer());
        view.layer = slot->collider->GetGameObject()->Layer();
        view.body = slot->body;
        view.trigger = slot->trigger;
    } else if (object.getUserIndex() == kBodySlotTag) {
        auto* slot = static_cast<const BodySlot*>(object.getUserPointer());
        view.layer = slot->body->GetGameObject()->Layer();
        view.body = slot->body;
        view.dynamic = !slot->body->IsKinematic();
        view.empty = slot->parts.empty();
    } else {
        view.empty = true;
    }
    return view;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    return ShouldMeet(*static_cast<const btCollisionObject*>(proxy0->m_clientObject),
                      *static_cast<const btCollisionObject*>(proxy1->m_clientObject));
}

bool PairFilter::ShouldMeet(const btCollisionObject& objectA, const btCollisionObject& objectB) const {
    ProxyView a = View(objectA);
    ProxyView b = View(objectB);
    if (a.empty || b.empty) return false;
    if (!_layers.Collide(a.layer, b.layer)) return false;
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
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _world(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get())) {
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

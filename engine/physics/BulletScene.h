#pragma once
// The Bullet objects behind one physics world; physics sources only.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/SphereCapsuleAlgorithm.h"

namespace tavrill {

class LayerMatrix;
class PairCache;

// Decides which pairs of Bullet objects the narrow phase looks at: layers
// that collide, never a body against its own triggers, and solid pairs only
// when one side is a dynamic body.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerMatrix& layers) : _layers(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    bool ShouldMeet(const btCollisionObject& a, const btCollisionObject& b) const;

private:
    const LayerMatrix& _layers;
};

class BulletScene {
public:
    explicit BulletScene(const LayerMatrix& layers);
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    btDiscreteDynamicsWorld& World() { return *_world; }
    btCollisionDispatcher& Dispatcher() { return *_dispatcher; }
    btBroadphaseInterface& Broadphase() { return *_broadphase; }

private:
    PairFilter _filter;
    SphereCapsuleAlgorithm::CreateFunc _sphereCapsule;  // outlives the dispatcher that uses it
    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<PairCache> _pairs;  // outlives the broadphase that fills it
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
};

}  // namespace tavrill

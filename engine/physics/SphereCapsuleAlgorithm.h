#pragma once
// Physics sources only.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

namespace tavrill {

// A sphere against a capsule (either way round) in closed form: the closest
// point of the capsule's segment to the sphere's centre. Bullet would run its
// general convex test for this pair, which an arrow's head against an
// enemy's trigger meets hundreds of times a step in a crowded arena.
class SphereCapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereCapsuleAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                           const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~SphereCapsuleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // pairs of moving shapes are swept by the bodies' own sweep test
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // Where the two touch, or would within `reach`: the normal points from
    // body 1 to body 0, the point lies on body 1, the distance is negative
    // while they overlap. False when they are further apart than `reach`.
    struct Contact {
        btVector3 normalOnBody1;
        btVector3 pointOnBody1;
        btScalar distance;
    };
    static bool Find(const btCollisionObjectWrapper& body0, const btCollisionObjectWrapper& body1, btScalar reach,
                     Contact& out);

private:
    btPersistentManifold* _manifold = nullptr;
    bool _ownManifold = false;
};

}  // namespace tavrill

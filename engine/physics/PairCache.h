#pragma once
// Bullet's hashed pair cache, knowing each proxy's partners; physics sources only.
#include <unordered_map>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace tavrill {

// An object leaving the world drops its pairs by looking up its partners
// instead of walking every pair of the world (twice). The pairs are dropped
// in the order the walk would have dropped them, so the pair and manifold
// arrays come out the same as they always did.
class PairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

private:
    // The proxy's pairs, lowest place in the pair array first.
    void PairsOf(btBroadphaseProxy* proxy, std::vector<btBroadphasePair*>& out);
    void Unlink(btBroadphaseProxy* proxy, btBroadphaseProxy* partner);

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> _partners;
    std::vector<btBroadphasePair*> _scratch;
};

}  // namespace tavrill

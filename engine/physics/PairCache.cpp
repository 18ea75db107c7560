/*
 * Keeps a list of partners for each proxy beside Bullet's own pair cache, updated on both sides
 * whenever a pair is really added or removed. PairsOf turns such a list into the proxy's pairs in
 * array order, and the two operations that deal with all pairs of a proxy start from it.
 */
#include "engine/physics/PairCache.h"

#include <algorithm>

namespace tavrill {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    // Bullet returns the existing pair for a repeat and null for a filtered one. The count changes
    // only on a real insertion, so a partner is listed once.
    if (getNumOverlappingPairs() != before) {
        _partners[proxy0].push_back(proxy1);
        _partners[proxy1].push_back(proxy0);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() != before) {
        Unlink(proxy0, proxy1);
        Unlink(proxy1, proxy0);
    }
    return info;
}

void PairCache::Unlink(btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
    auto it = _partners.find(proxy);
    if (it == _partners.end()) return;
    std::vector<btBroadphaseProxy*>& partners = it->second;
    // PairsOf sorts its result, so order here is free and the last entry can fill the gap.
    auto at = std::find(partners.begin(), partners.end(), partner);
    if (at == partners.end()) return;
    *at = partners.back();
    partners.pop_back();
}

void PairCache::PairsOf(btBroadphaseProxy* proxy, std::vector<btBroadphasePair*>& out) {
    out.clear();
    auto it = _partners.find(proxy);
    if (it == _partners.end()) return;
    for (btBroadphaseProxy* partner : it->second)
        if (btBroadphasePair* pair = findPair(proxy, partner)) out.push_back(pair);
    std::sort(out.begin(), out.end());  // one array: by address is by place
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Cleaning frees a pair's algorithm but leaves the pair in the array, so the gathered pointers
    // hold for the whole loop.
    PairsOf(proxy, _scratch);
    for (btBroadphasePair* pair : _scratch) cleanOverlappingPair(*pair, dispatcher);
}

// Walking the array, Bullet drops the first pair of the proxy it meets, and
// the last pair of the array takes its place: always the lowest one first.
void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Each removal can move another pair into the freed place, which makes the gathered pointers
    // stale, so they are looked up afresh every round.
    for (PairsOf(proxy, _scratch); !_scratch.empty(); PairsOf(proxy, _scratch))
        removeOverlappingPair(_scratch.front()->m_pProxy0, _scratch.front()->m_pProxy1, dispatcher);
    _partners.erase(proxy);
}

}  // namespace tavrill

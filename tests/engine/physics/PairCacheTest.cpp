#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PairCache.h"

namespace tavrill::testing {
namespace {

using IdPairs = std::vector<std::pair<int, int>>;

// A crowd of spheres in a bare collision world, over either pair cache.
struct Crowd {
    explicit Crowd(btOverlappingPairCache* pairs) : broadphase(pairs) {}
    ~Crowd() {
        for (auto& object : objects)
            if (object->getBroadphaseHandle()) world.removeCollisionObject(object.get());
    }

    void Add(const btVector3& at) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&sphere);
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setUserIndex(static_cast<int>(objects.size()));
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    void Remove(std::size_t index) { world.removeCollisionObject(objects[index].get()); }
    void Move(std::size_t index, const btVector3& to) { objects[index]->getWorldTransform().setOrigin(to); }

    // The pairs and the manifolds, each by the objects' numbers, in the order Bullet keeps them.
    IdPairs Pairs() {
        IdPairs out;
        const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) out.emplace_back(Id(pairs[i].m_pProxy0), Id(pairs[i].m_pProxy1));
        return out;
    }
    IdPairs Manifolds() {
        IdPairs out;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            out.emplace_back(m->getBody0()->getUserIndex(), m->getBody1()->getUserIndex());
        }
        return out;
    }
    static int Id(const btBroadphaseProxy* proxy) {
        return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex();
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btSphereShape sphere{1.0f};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// Objects leave a crowd whose pairs Bullet's own cache keeps side by side:
// after every step and every removal both hold the same pairs and manifolds
// in the same order, so the narrow phase and the solver see the same world.
TEST(PairCacheTest, LeavingObjectsLeaveThePairsAsBulletsOwnCacheDoes) {
    PairCache indexed;
    Crowd ours(&indexed);
    Crowd bullets(nullptr);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spot(-4.0f, 4.0f);
    auto somewhere = [&] { return btVector3(spot(random), spot(random), spot(random)); };
    constexpr std::size_t kCount = 80;
    for (std::size_t i = 0; i < kCount; ++i) {
        const btVector3 at = somewhere();
        ours.Add(at);
        bullets.Add(at);
    }
    std::vector<std::size_t> order(kCount);
    for (std::size_t i = 0; i < kCount; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t step = 0; step < kCount; ++step) {
        SCOPED_TRACE(step);
        // Some move (pairs come and go), one leaves, and some arrive.
        for (int m = 0; m < 5; ++m) {
            const std::size_t who = order[step + random() % (kCount - step)];
            const btVector3 to = somewhere();
            ours.Move(who, to);
            bullets.Move(who, to);
        }
        ours.world.performDiscreteCollisionDetection();
        bullets.world.performDiscreteCollisionDetection();
        if (step == 0) {
            ASSERT_GT(ours.Pairs().size(), kCount);  // a crowd indeed
        }
        ASSERT_EQ(ours.Pairs(), bullets.Pairs());
        ours.Remove(order[step]);
        bullets.Remove(order[step]);
        ASSERT_EQ(ours.Pairs(), bullets.Pairs());
        ASSERT_EQ(ours.Manifolds(), bullets.Manifolds());
    }
    EXPECT_TRUE(ours.Pairs().empty());
}

}  // namespace
}  // namespace tavrill::testing

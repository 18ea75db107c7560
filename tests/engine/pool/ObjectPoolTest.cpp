/*
 * Checks how the object pool parks and reuses instances of a prefab, and how delayed despawns
 * behave once an instance has been reused. Coin counts its hook calls, and those counts survive
 * parking, so they tell how often one instance has been through the cycle. Destruction shows up
 * only after a frame has run, which is why the tests step the engine before looking at an
 * ObjectRef.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Poolable.h"

using namespace tavrill;

namespace {

struct Coin : Component, Poolable {
    int spawns = 0, despawns = 0;
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }
};

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest() {
        prefab->AddComponent<Coin>();
        // The child has its own Coin, so the tests can tell whether the hooks reach below the
        // root.
        GameObject::Create("sparkle", &prefab->GetTransform())->AddComponent<Coin>();
        // The template is inactive, so an instance that comes out active was switched on by Spawn.
        prefab->SetActive(false);
    }
    // Declared first so that it is constructed before the two members below use the engine's
    // objects, and destroyed after them.
    Engine engine;
    GameObject* prefab = GameObject::Create("CoinTemplate");
    ObjectPool& pool = ObjectPool::Current();
};

TEST_F(ObjectPoolTest, SpawnReusesParkedInstancesAndRunsHooksOnTheHierarchy) {
    GameObject* first = pool.Spawn(*prefab, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->GetTransform().Position(), glm::vec3(1, 2, 3));
    auto* child = first->GetTransform().GetChild(0)->GetGameObject()->GetComponent<Coin>();
    EXPECT_EQ(child->spawns, 1);

    pool.Despawn(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(child->despawns, 1);
    EXPECT_EQ(pool.ParkedCount(*prefab), 1u);

    GameObject* second = pool.Spawn(*prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(second, first);
    // Two spawns on one component: the count was kept while the instance was parked.
    EXPECT_EQ(second->GetComponent<Coin>()->spawns, 2);
}

TEST_F(ObjectPoolTest, DelayedDespawnAndSpawnUnderAParent) {
    GameObject* parent = GameObject::Create("hud");
    GameObject* coin = pool.Spawn(*prefab, &parent->GetTransform());
    EXPECT_EQ(coin->GetTransform().Parent(), &parent->GetTransform());
    pool.Despawn(coin, 0.5f);
    // The delay is 0.5 s: still active at 0.4, parked at 0.6.
    engine.Step(0.4);
    EXPECT_TRUE(coin->ActiveSelf());
    engine.Step(0.2);
    EXPECT_FALSE(coin->ActiveSelf());
    // Parking detaches the coin, so it no longer hangs under the parent it was spawned for.
    EXPECT_EQ(coin->GetTransform().Parent(), nullptr);
}

TEST_F(ObjectPoolTest, DespawningTwiceKeepsTheParkedInstance) {
    // An arrow despawned when it hits and again by its flight timer.
    GameObject* arrow = pool.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0));
    ObjectRef<GameObject> ref(arrow);
    pool.Despawn(arrow, 0.5f);
    pool.Despawn(arrow);
    // The arrow is already parked here. It must not be taken for a foreign object, which Despawn
    // destroys, nor be parked a second time.
    pool.Despawn(arrow);
    engine.RunFrame(0.016);
    ASSERT_TRUE(ref);
    EXPECT_EQ(arrow->GetComponent<Coin>()->despawns, 1);
    EXPECT_EQ(pool.ParkedCount(*prefab), 1u);

    // Spawned again before the old timer runs out: the stale timer leaves it alone.
    EXPECT_EQ(pool.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0)), arrow);
    // Passes the 0.5 s of the first timer, which would have despawned the new flight had it still
    // counted.
    engine.Step(0.6);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_TRUE(pool.IsSpawned(arrow));
}

TEST_F(ObjectPoolTest, EachSpawnKeepsOnlyItsOwnTimer) {
    GameObject* arrow = pool.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0));
    pool.Despawn(arrow, 0.3f);  // the first flight's timer
    pool.Despawn(arrow);
    EXPECT_EQ(pool.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0)), arrow);
    pool.Despawn(arrow, 0.5f);  // the second flight's
    // Timers were set for 0.3 s and 0.5 s from the same moment. At 0.4 s only the stale one has
    // passed and the arrow stays; at 0.6 s its own has fired.
    engine.Step(0.4);
    EXPECT_TRUE(pool.IsSpawned(arrow));
    engine.Step(0.2);
    EXPECT_FALSE(pool.IsSpawned(arrow));
    // One from the immediate despawn and one from the second timer; the stale timer adds none.
    EXPECT_EQ(arrow->GetComponent<Coin>()->despawns, 2);
}

TEST_F(ObjectPoolTest, ClearAllDestroysParkedInstancesAndForeignObjectsAreDestroyed) {
    GameObject* a = pool.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0));
    ObjectRef<GameObject> ref(a);
    pool.Despawn(a);
    pool.ClearAll();
    engine.RunFrame(0.016);
    EXPECT_FALSE(ref);
    EXPECT_EQ(pool.ParkedCount(*prefab), 0u);

    ObjectRef<GameObject> stranger(GameObject::Create("stranger"));
    // This object did not come from the pool, so it has no prefab to be parked under and is
    // destroyed instead.
    pool.Despawn(stranger.Get());
    engine.RunFrame(0.016);
    EXPECT_FALSE(stranger);
    EXPECT_NE(pool.Spawn(*prefab, {}, glm::quat(1, 0, 0, 0)), nullptr);  // a fresh one after the clear
}

}  // namespace

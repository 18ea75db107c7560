/*
 * Records the callbacks that components receive and compares their exact order while objects are
 * created, switched on and off, cloned and destroyed. Probe components write to one shared list,
 * and the tests run frames by hand, so a callback can be tied to a frame number. Much depends on
 * when Destroy is called: inside a frame it waits for the end of that frame, outside it acts at
 * once. Several tests destroy objects from within callbacks to check that the engine's walk over
 * objects and components survives it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace tavrill;

namespace {

// Global, so it outlives the fixture's engine and probes can still write to it during teardown.
// SetUp empties it for the next test.
std::vector<std::string> g_calls;

struct Probe : Component {
    std::string tag;
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    // The frame number shows which frame ran the callback, not just that it ran.
    void Start() override { g_calls.push_back(tag + ".Start@" + std::to_string(Time::FrameCount())); }
    void Update() override { g_calls.push_back(tag + ".Update@" + std::to_string(Time::FrameCount())); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

struct Spawner : Component {
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        // Set before creating the child, so later frames add no more probes.
        spawned = true;
        GameObject::Create("child")->AddComponent<Probe>("late");
    }
};

// Both victims are optional. They are raw pointers, so a test must make sure they are still alive
// when OnDestroy runs.
struct DestroysOnDestroy : Component {
    GameObject* victimObject = nullptr;
    Component* victimComponent = nullptr;
    void OnDestroy() override {
        if (victimObject) Destroy(victimObject);
        if (victimComponent) Destroy(victimComponent);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    GameObject::Create("a")->AddComponent<Probe>("a");
    // Both calls happen inside AddComponent; no frame has run yet.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    engine.RunFrame(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start@1", "a.Update@1"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsOnTheNextOne) {
    GameObject::Create("s")->AddComponent<Spawner>();
    engine.RunFrame(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    engine.RunFrame(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start@2", "late.Update@2"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = GameObject::Create("a");
    // Switched off before the component is added, since an active object would wake it
    // immediately.
    go->SetActive(false);
    go->AddComponent<Probe>("a");
    engine.RunFrame(0.016);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    go->SetActive(false);
    // No Start is listed, because no frame ran while the object was active.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST_F(LifecycleTest, DuplicateDestroysItselfWhileWaking) {
    // A second registry in a freshly built scene removes itself; outside a
    // frame that destroy is immediate.
    struct DestroysSelfIn : Component {
        bool inAwake;
        explicit DestroysSelfIn(bool awake) : inAwake(awake) {}
        void Awake() override {
            if (inAwake) Destroy(GetGameObject());
        }
        // Unconditional: with inAwake false this is the first destroy, after Awake has passed
        // without one.
        void OnEnable() override { Destroy(GetGameObject()); }
    };
    for (bool inAwake : {true, false}) {
        // The result of AddComponent is not kept, because the component is already gone when the
        // call returns.
        GameObject::Create("duplicate")->AddComponent<DestroysSelfIn>(inAwake);
        EXPECT_EQ(engine.ObjectCount(), 0u) << (inAwake ? "Awake" : "OnEnable");
    }
    // A frame after the removals checks that no list the engine walks still holds the dead
    // components.
    engine.RunFrame(0.016);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Probe>("c");
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own switch stays on; only the parent's state makes it inactive. That is how it
    // can come back with the parent.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DeactivationSurvivesOnDisableDestroys) {
    // Outside a frame: a child's OnDisable destroys its sibling, another
    // component destroys itself; every other component still hears OnDisable.
    struct DestroysOnDisable : Component {
        // Typed as Object so it can hold either the component itself or a GameObject. OnDisable
        // tells them apart by comparing with this, so no other component may be stored here.
        Object* victim = nullptr;
        void OnDisable() override {
            if (victim == this)
                Destroy(this);
            else if (victim)
                Destroy(static_cast<GameObject*>(victim));
        }
    };
    GameObject* parent = GameObject::Create("panel");
    GameObject* first = GameObject::Create("first", &parent->GetTransform());
    GameObject* second = GameObject::Create("second", &parent->GetTransform());
    second->AddComponent<Probe>("s");
    first->AddComponent<DestroysOnDisable>()->victim = second;
    auto* selfDestroying = parent->AddComponent<DestroysOnDisable>();
    selfDestroying->victim = selfDestroying;
    auto* after = parent->AddComponent<Probe>("after");
    g_calls.clear();
    parent->SetActive(false);
    // Only "second" is gone; "panel" and "first" remain, as "panel" lost just a component.
    EXPECT_EQ(engine.ObjectCount(), 2u);
    EXPECT_FALSE(after->IsActiveAndEnabled());
    // The children are handled before the parent's "after" probe. Destroying "second" gives its
    // probe OnDisable and then OnDestroy, and the walk must not call it again. "after" must still
    // be reached although the component ahead of it removed itself.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.OnDisable", "s.OnDestroy", "after.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndEmptiesRefs) {
    struct Killer : Component {
        GameObject* victim = nullptr;
        bool seenAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            Destroy(victim);
            // Reading the name is valid here because a destroy inside a frame leaves the object
            // intact until the frame ends.
            seenAliveAfterDestroy = victim->Name() == "victim";
            // Cleared at once, since the pointer dangles after this frame.
            victim = nullptr;
        }
    };
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Probe>("v");
    GameObject* grandChild = GameObject::Create("gc", &victim->GetTransform());
    ObjectRef<GameObject> ref(victim);
    ObjectRef<GameObject> childRef(grandChild);
    auto* killer = GameObject::Create("killer")->AddComponent<Killer>();
    killer->victim = victim;
    engine.RunFrame(0.016);
    EXPECT_TRUE(killer->seenAliveAfterDestroy);
    EXPECT_FALSE(ref);
    // The child was never destroyed by name; it goes with its parent, and references to it empty
    // as well.
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls.back(), "v.OnDestroy");
}

TEST_F(LifecycleTest, OnDestroyMayDestroyAnotherDyingObject) {
    // Outside a frame a destroy is immediate, so a sibling may be gone before
    // its parent's teardown reaches it.
    GameObject* parent = GameObject::Create("parent");
    GameObject* first = GameObject::Create("first", &parent->GetTransform());
    GameObject* second = GameObject::Create("second", &parent->GetTransform());
    second->AddComponent<Probe>("s");
    // Tearing down "first" removes "second" while the parent is still working through its
    // children, so the parent must not touch "second" afterwards.
    first->AddComponent<DestroysOnDestroy>()->victimObject = second;
    Destroy(parent);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_EQ(g_calls.back(), "s.OnDestroy");
}

TEST_F(LifecycleTest, ComponentQueuedByOnDestroyMayDieWithItsObject) {
    // x's OnDestroy queues a component and a child of y, and y itself goes in the same batch.
    GameObject* x = GameObject::Create("x");
    GameObject* y = GameObject::Create("y");
    auto* killer = x->AddComponent<DestroysOnDestroy>();
    killer->victimComponent = y->AddComponent<Probe>("y");
    killer->victimObject = GameObject::Create("yChild", &y->GetTransform());
    // A system runs inside the frame, so both destroys are queued and carried out together. The
    // lambda holds x and y by reference, so frames may be run only while this test body lasts.
    engine.AddSystem(Stage::FrameStart, [&] {
        if (!x) return;
        Destroy(x);
        Destroy(y);
        // Makes the system do its work once; x and y are gone in later frames.
        x = nullptr;
    });
    engine.RunFrame(0.016);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    // The probe is due twice, once queued by x's OnDestroy and once as part of y, but must hear
    // OnDestroy a single time.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "y.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* go = GameObject::Create("a");
    ObjectRef<GameObject> ref(go);
    Destroy(go, 0.5f);
    engine.Step(0.45);
    EXPECT_TRUE(ref);
    // Total game time is now 0.55 s, past the 0.5 s delay.
    engine.Step(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
    struct Counter : Component {
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    // Zero time, so the component gets started without anything entering the accumulator.
    engine.RunFrame(0.0);  // Start
    engine.RunFrame(0.05);
    EXPECT_EQ(counter->fixed, 2);  // 0.04 done, 0.01 carried
    engine.RunFrame(0.01);
    // The carried 0.01 plus this 0.01 makes one more full step of 0.02.
    EXPECT_EQ(counter->fixed, 3);
    engine.RunFrame(1.0);  // clamped frame; the catch-up is bounded
    EXPECT_LE(counter->fixed, 3 + Engine::kMaxFixedStepsPerFrame);
}

TEST_F(LifecycleTest, InstantiateCopiesHierarchyAndRemapsReferences) {
    struct Holder : Component {
        int value = 0;
        ObjectRef<GameObject> target;
        // A plain copy would still point at the original's "hand". The map from original to clone
        // swaps in the copied child.
        void RemapReferences(const CloneMap& map) override { target = map.Find(target.Get()); }
    };
    GameObject* original = GameObject::Create("orig");
    GameObject* child = GameObject::Create("hand", &original->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
    auto* holder = original->AddComponent<Holder>();
    holder->value = 7;
    holder->target = child;
    GameObject* copy = Instantiate(*original, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    auto* copied = copy->GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    ASSERT_TRUE(copied->target);
    EXPECT_EQ(copied->target->GetTransform().Parent(), &copy->GetTransform());
    // The root is placed at x = 10 with no rotation (glm::quat takes w first), and the child's
    // local x of 1 adds up to 11.
    EXPECT_NEAR(copied->target->GetTransform().Position().x, 11.0f, 1e-5f);
}

}  // namespace

namespace {
// Frame callbacks declared at different depths and access levels.
struct LogsFrames : Component {
    std::string tag;
    void FixedUpdate() override { g_calls.push_back(tag + ".Fixed"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
};
// Its callbacks come from the base class, so the engine must find overrides above the added type
// too.
struct InheritsFrames : LogsFrames {};  // overrides nothing itself
struct Quiet : Component {};
class PrivateLate : public Component {
public:
    std::string tag;

private:
    // Private here but reachable through the virtual call on Component. Code that names LateUpdate
    // through PrivateLate would be refused access.
    void LateUpdate() override { g_calls.push_back(tag + ".Late"); }
};
}  // namespace

TEST_F(LifecycleTest, FrameCallbacksReachInheritedAndPrivateOverridesInTheOrderAdded) {
    GameObject* object = GameObject::Create("o");
    object->AddComponent<InheritsFrames>()->tag = "inherits";
    object->AddComponent<Quiet>();
    object->AddComponent<PrivateLate>()->tag = "late";
    GameObject* second = GameObject::Create("o2");
    second->AddComponent<LogsFrames>()->tag = "logs";
    engine.RunFrame(0.0);  // Start
    g_calls.clear();
    engine.RunFrame(0.02);
    // Each phase runs across both objects before the next begins, and within a phase the order is
    // that of adding. The 0.02 s frame gives exactly one fixed step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"inherits.Fixed", "logs.Fixed", "inherits.Update", "logs.Update",
                                                 "late.Late"}));
    Destroy(object);
    engine.RunFrame(0.0);
    g_calls.clear();
    engine.RunFrame(0.02);
    // With the first object gone, the remaining component must still get each callback once.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"logs.Fixed", "logs.Update"}));
}

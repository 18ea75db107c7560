#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "engine/physics/Physics.h"

namespace tavrill::testing {
namespace {

using Log = std::vector<std::string>;

// A fixed trigger (a resource node) and a kinematic visitor (the hero) that
// is moved in and out by its transform.
class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = MakeSphere("node", glm::vec3(0.0f), 1.0f, true);
        node->AddComponent<Recorder>(&log);
        hero = MakeSphere("hero", glm::vec3(10.0f, 0.0f, 0.0f), 0.5f);
        AddBody(hero, true);
        heroRecorder = hero->AddComponent<Recorder>(&log);
        FixedSteps(engine, 1);
    }
    void MoveHeroIn() { hero->GetTransform().SetPosition(glm::vec3(0.5f, 0.0f, 0.0f)); }
    void MoveHeroOut() { hero->GetTransform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f)); }

    Log log;  // declared first: it outlives the engine whose objects write into it
    Engine engine;
    GameObject* node = nullptr;
    GameObject* hero = nullptr;
    Recorder* heroRecorder = nullptr;
};

TEST_F(TriggerTest, EnterThenStayEveryFixedStepThenExitOnBothSides) {
    EXPECT_TRUE(log.empty());
    MoveHeroIn();
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node enter hero", "hero enter node"}));
    FixedSteps(engine, 2);
    EXPECT_EQ(Take(log), (Log{"node stay hero", "hero stay node", "node stay hero", "hero stay node"}));
    // A frame of three fixed steps hears three stays per side.
    engine.RunFrame(3 * Engine::kFixedDeltaTime);
    EXPECT_EQ(Take(log).size(), 6u);
    MoveHeroOut();
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node exit hero", "hero exit node"}));
    FixedSteps(engine, 3);
    EXPECT_TRUE(log.empty());
}

// Contact callbacks declared at different depths and access levels, beside
// a component that hears none.
class InheritsRecorder : public Recorder {
public:
    using Recorder::Recorder;
};
class PrivateEnter : public Component {
public:
    explicit PrivateEnter(Log* log) : _log(log) {}

private:
    void OnTriggerEnter(Collider& other) override { _log->push_back("private enter " + other.GetGameObject()->Name()); }
    Log* _log;
};
struct Deaf : Component {};

TEST_F(TriggerTest, CallbacksReachInheritedAndPrivateOverridesInTheOrderAdded) {
    hero->AddComponent<Deaf>();
    hero->AddComponent<PrivateEnter>(&log);
    hero->AddComponent<Deaf>();
    hero->AddComponent<InheritsRecorder>(&log);
    MoveHeroIn();
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node enter hero", "hero enter node", "private enter node", "hero enter node"}));
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node stay hero", "hero stay node", "hero stay node"}));
    MoveHeroOut();
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node exit hero", "hero exit node", "hero exit node"}));
}

TEST_F(TriggerTest, AListenerAddedWhileInsideHearsFromTheNextStep) {
    GameObject* scout = MakeSphere("scout", glm::vec3(0.5f, 0.0f, 0.0f), 0.5f);
    AddBody(scout, true);
    scout->AddComponent<Deaf>();
    FixedSteps(engine, 2);
    EXPECT_EQ(Take(log), (Log{"node enter scout", "node stay scout"}));
    scout->AddComponent<Recorder>(&log);
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node stay scout", "scout stay node"}));
}

TEST(TriggerLeaving, ObjectLeavingInsideTriggerGetsNoMoreCallsAndPartnerGetsOneExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> leave;
    };
    const Case cases[] = {
        {"destroyed", [](GameObject* o) { Destroy(o); }},
        {"deactivated", [](GameObject* o) { o->SetActive(false); }},
        {"collider disabled", [](GameObject* o) { o->GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Log events;
        GameObject* trigger = MakeSphere("node", glm::vec3(0.0f), 1.0f, true);
        trigger->AddComponent<Recorder>(&events);
        GameObject* visitor = MakeSphere("hero", glm::vec3(0.5f, 0.0f, 0.0f), 0.5f);
        AddBody(visitor, true);
        auto* recorder = visitor->AddComponent<Recorder>(&events);
        // A second listener on the leaving object must not hear the stay either.
        auto* second = visitor->AddComponent<Recorder>(&events);
        FixedSteps(engine, 1);
        ASSERT_EQ(Take(events).size(), 3u);  // enters: node, hero twice
        recorder->onEvent = [&](const std::string& kind, Collider&) {
            if (kind == "stay") c.leave(visitor);
        };
        FixedSteps(engine, 1);
        EXPECT_EQ(Take(events), (Log{"node stay hero", "hero stay node", "node exit hero"}));
        (void)second;
        FixedSteps(engine, 3);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(TriggerTest, LeavingWithinOneFrameOfSeveralStepsExitsAtTheNextStep) {
    MoveHeroIn();
    FixedSteps(engine, 1);
    Take(log);
    heroRecorder->onEvent = [&](const std::string& kind, Collider&) {
        if (kind == "stay") Destroy(hero);
    };
    engine.RunFrame(3 * Engine::kFixedDeltaTime);
    // Destroyed in the first step's stay: the second step reports the exit.
    EXPECT_EQ(Take(log), (Log{"node stay hero", "hero stay node", "node exit hero"}));
}

TEST_F(TriggerTest, LayerChangeInsideTriggerTakesEffectAtTheNextStep) {
    Physics::IgnoreLayerCollision(0, 9);
    MoveHeroIn();
    FixedSteps(engine, 1);
    Take(log);
    hero->SetLayer(5);  // still meets layer 0: nothing changes
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node stay hero", "hero stay node"}));
    hero->SetLayer(9);
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node exit hero", "hero exit node"}));
    FixedSteps(engine, 2);
    EXPECT_TRUE(log.empty());
    hero->SetLayer(0);
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node enter hero", "hero enter node"}));
}

TEST_F(TriggerTest, IgnoredLayersNeverMeetAndTriggersMeetFixedColliders) {
    Physics::IgnoreLayerCollision(3, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    GameObject* ghost = MakeSphere("ghost", glm::vec3(1.5f, 0.0f, 0.0f), 1.0f, true, 3);
    AddBody(ghost, true);
    ghost->AddComponent<Recorder>(&log);
    MakeSphere("wall", glm::vec3(2.5f, 0.5f, 0.0f), 0.5f, false, 4);
    MakeSphere("rock", glm::vec3(2.5f, -0.5f, 0.0f), 0.5f, false, 0)->AddComponent<Recorder>(&log);
    FixedSteps(engine, 1);
    Log got = Take(log);
    std::sort(got.begin(), got.end());
    // ghost meets node (trigger with trigger) and rock (fixed collider), never wall.
    EXPECT_EQ(got, (Log{"ghost enter node", "ghost enter rock", "node enter ghost", "rock enter ghost"}));
}

// An enemy's wide trigger passes its own kind by (they have nothing to say
// to each other) while the hero still walks into it.
TEST_F(TriggerTest, AColliderPassesItsExcludedLayersByAndMeetsTheRest) {
    node->GetComponent<Collider>()->SetExcludeLayers(Physics::LayerBit(5));
    GameObject* kin = MakeSphere("kin", glm::vec3(-0.5f, 0.0f, 0.0f), 0.5f, false, 5);
    AddBody(kin, true);
    kin->AddComponent<Recorder>(&log);
    MoveHeroIn();
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node enter hero", "hero enter node"}));
    node->GetComponent<Collider>()->SetExcludeLayers(0);  // from the next step kin is inside too
    FixedSteps(engine, 1);
    Log got = Take(log);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Log{"hero stay node", "kin enter node", "node enter kin", "node stay hero"}));
}

// A body meets a layer that any one of its solid parts meets.
TEST_F(TriggerTest, ABodyPassesALayerByOnlyWhenEveryPartExcludesIt) {
    GameObject* tool = MakeSphere("tool", glm::vec3(0.0f), 0.2f);
    tool->GetTransform().SetParent(&hero->GetTransform(), false);
    hero->GetComponent<Collider>()->SetExcludeLayers(Physics::LayerBit(0));
    MoveHeroIn();
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node enter hero", "hero enter node", "node enter tool", "hero enter node"}));
    tool->GetComponent<Collider>()->SetExcludeLayers(Physics::LayerBit(0));
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node exit hero", "hero exit node", "node exit tool", "hero exit node"}));
}

TEST_F(TriggerTest, FixedTriggersDoNotMeetOtherFixedColliders) {
    // A resource node standing on the ground: neither has a body, so nothing ever changes between them.
    MakeSphere("ground", glm::vec3(0.5f, 0.0f, 0.0f), 1.0f, false)->AddComponent<Recorder>(&log);
    MakeSphere("otherNode", glm::vec3(-0.5f, 0.0f, 0.0f), 1.0f, true)->AddComponent<Recorder>(&log);
    FixedSteps(engine, 2);
    EXPECT_TRUE(Take(log).empty());
}

TEST_F(TriggerTest, ChildColliderOfABodyReportsToItsObjectAndTheBody) {
    // The hero's tool is a child collider of the hero's body.
    GameObject* tool = MakeSphere("tool", glm::vec3(0.0f), 0.2f);
    tool->GetTransform().SetParent(&hero->GetTransform(), false);
    tool->GetTransform().SetLocalPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    tool->AddComponent<Recorder>(&log);
    hero->GetComponent<Collider>()->SetEnabled(false);
    FixedSteps(engine, 1);
    EXPECT_EQ(tool->GetComponent<Collider>()->AttachedRigidbody(), hero->GetComponent<Rigidbody>());
    hero->GetTransform().SetPosition(glm::vec3(0.0f, -3.0f, 0.0f));  // puts the tool in the node
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node enter tool", "tool enter node", "hero enter node"}));
}

// A body's own trigger, off its centre, goes where the body goes: moved by
// physics, and put back by its transform.
TEST_F(TriggerTest, OffCentreTriggerOfAMovingBodyFollowsItBothWays) {
    GameObject* aura = MakeSphere("aura", glm::vec3(10.0f, 0.0f, 0.0f), 0.5f, true);
    aura->GetComponent<Collider>()->SetCenter(glm::vec3(0.0f, 3.0f, 0.0f));
    Rigidbody* body = AddBody(aura, true);
    aura->AddComponent<Recorder>(&log);
    FixedSteps(engine, 1);
    body->MovePosition(glm::vec3(0.0f, -3.0f, 0.0f));  // the aura's centre into the node
    FixedSteps(engine, 3);
    const Log heard = Take(log);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(Log(heard.begin(), heard.begin() + 2), (Log{"node enter aura", "aura enter node"}));
    aura->GetTransform().SetPosition(glm::vec3(20.0f, -3.0f, 0.0f));
    FixedSteps(engine, 1);
    EXPECT_EQ(Take(log), (Log{"node exit aura", "aura exit node"}));
}

}  // namespace
}  // namespace tavrill::testing

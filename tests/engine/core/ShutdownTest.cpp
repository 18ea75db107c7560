// Ending the engine with everything live: triggers touching, routines
// waiting, tweens running, subscriptions held. The end must raise nothing
// into objects that are going, and (under AddressSanitizer) touch no freed
// memory and leak nothing.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"

using namespace tavrill;

namespace {

using Journal = std::vector<std::string>;

// Writes down every callback that could wrongly reach it at the end, and
// tries, as it is disabled, every way of raising one more.
class Witness : public Component {
public:
    static inline Event<const std::string&> Rang;

    Witness(Journal* journal, std::string name) : _journal(journal), _name(std::move(name)) {}

    void Awake() override {
        Write("awake");
        _heard = Rang.Subscribe([this](const std::string& who) { Write("heard " + who); });
    }
    void Start() override {
        StartRoutine(Ticking("tick"));
        _tween = Tween::Move(GetTransform(), glm::vec3(0.0f, 5.0f, 0.0f), 100.0f)
                     .OnComplete([this] { Write("tween complete"); })
                     .OnKill([this] { Write("tween killed"); });
    }
    void OnApplicationQuit() override { Write("quit"); }
    void OnTriggerEnter(Collider& other) override { Write("enter " + other.GetGameObject()->Name()); }
    void OnTriggerExit(Collider& other) override { Write("exit " + other.GetGameObject()->Name()); }
    void OnDisable() override {
        Write("disable");
        Rang.Raise(_name);
        StartRoutine(Ticking("late tick"));
        Tween::Move(GetTransform(), glm::vec3(1.0f), 1.0f).OnComplete([this] { Write("late tween"); }).Complete();
        _tween.Kill(true);
    }
    void OnDestroy() override { Write("destroy"); }

private:
    // Its guard writes when the routine's frame is freed.
    struct FrameGuard {
        Witness* owner;
        ~FrameGuard() { owner->Write("routine freed"); }
    };
    Routine Ticking(std::string what) {
        FrameGuard guard{this};
        for (;;) {
            Write(what);
            co_await NextFrame{};
        }
    }
    void Write(const std::string& what) { _journal->push_back(_name + " " + what); }

    Journal* _journal;
    std::string _name;
    Subscription _heard;
    Tween _tween;
};

GameObject* MakeSphere(const std::string& name, float x, float radius) {
    GameObject* object = GameObject::Create(name);
    object->GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
    object->AddComponent<SphereCollider>()->SetRadius(radius);
    return object;
}

TEST(Shutdown, EndingRaisesNoTriggerEventRoutineOrTweenIntoTheGoing) {
    Journal journal;  // outlives the engine that writes into it
    auto engine = std::make_unique<Engine>();
    GameObject* node = MakeSphere("node", 0.0f, 1.0f);
    node->GetComponent<Collider>()->SetTrigger(true);
    node->AddComponent<Witness>(&journal, "node");
    GameObject* hero = MakeSphere("hero", 0.5f, 0.5f);
    hero->AddComponent<Rigidbody>()->SetKinematic(true);
    hero->AddComponent<Witness>(&journal, "hero");
    engine->StepFrames(3);
    ASSERT_NE(std::find(journal.begin(), journal.end(), "node enter hero"), journal.end());
    ASSERT_NE(std::find(journal.begin(), journal.end(), "hero tick"), journal.end());
    journal.clear();

    engine.reset();
    // The game's last word, then the routines go, then every object is
    // disabled and destroyed: no exit, no event, no tween, no new routine.
    EXPECT_EQ(journal, (Journal{"node quit", "hero quit", "node routine freed", "hero routine freed", "hero disable",
                                "node disable", "hero destroy", "node destroy"}));
}

// Points at a partner on another root without a reference that knows when
// it is gone: only safe if no object is freed before every OnDestroy ran.
class Partner : public Component {
public:
    Partner(Journal* journal, std::string name) : _journal(journal), _name(std::move(name)) {}
    Partner* partner = nullptr;

    void OnDestroy() override {
        _journal->push_back(_name + " says goodbye to " + partner->_name);
        // Made while the end runs: it never wakes and goes with the rest.
        GameObject::Create("latecomer")->AddComponent<Witness>(_journal, "latecomer");
    }

private:
    Journal* _journal;
    std::string _name;
};

// Services write where they stand in the end's order.
struct LedgerService : EngineService {
    static inline Journal* journal = nullptr;
    explicit LedgerService(std::string name) : _name(std::move(name)) {}
    void OnEngineShutdown() override { journal->push_back(_name + " silenced"); }
    ~LedgerService() override { journal->push_back(_name + " gone"); }

private:
    std::string _name;
};
struct FirstLedger : LedgerService {
    FirstLedger() : LedgerService("first") {}
};
struct SecondLedger : LedgerService {
    SecondLedger() : LedgerService("second") {}
};
struct LateLedger : LedgerService {
    LateLedger() : LedgerService("late") {}
};

// Looks a service up, and makes one, from OnDestroy.
class ServiceUser : public Component {
public:
    void OnDestroy() override {
        Engine& engine = Engine::Current();
        LedgerService::journal->push_back(engine.FindService<FirstLedger>() ? "first still here" : "first gone early");
        engine.Service<LateLedger>();
    }
};

TEST(Shutdown, EveryOnDestroyRunsBeforeAnyObjectIsFreedThenServicesGoNewestFirst) {
    Journal journal;
    LedgerService::journal = &journal;
    auto engine = std::make_unique<Engine>();
    engine->Service<FirstLedger>();
    engine->Service<SecondLedger>();
    auto* a = GameObject::Create("a")->AddComponent<Partner>(&journal, "a");
    auto* b = GameObject::Create("b")->AddComponent<Partner>(&journal, "b");
    a->partner = b;
    b->partner = a;
    GameObject::Create("user")->AddComponent<ServiceUser>();
    engine->StepFrames(1);

    engine.reset();
    LedgerService::journal = nullptr;
    // A service made during the end hears of it at once; latecomers never wake.
    EXPECT_EQ(journal,
              (Journal{"first silenced", "second silenced", "first still here", "late silenced", "b says goodbye to a",
                       "a says goodbye to b", "late gone", "second gone", "first gone"}));
}

}  // namespace

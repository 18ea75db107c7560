#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/characters/PlayerController.h"
#include "game/characters/StateMachine.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/ui/TargetIndicator.h"
#include "game/world/SpawnManager.h"
#include "tests/game/characters/HeroFixture.h"

namespace tavrill {
namespace {

struct Owner {
    std::vector<std::string> log;
};

// A state that records its calls; optionally asks for another state on entry.
class Recorder : public BaseState<Owner> {
public:
    Recorder(StateType type, const char* name, StateType onEnter = StateType::None)
        : _type(type), _name(name), _onEnter(onEnter) {}
    StateType SetStateType() override { return _type; }
    void Enter() override {
        _playerController->log.push_back(std::string("enter ") + _name);
        if (_onEnter != StateType::None) _stateMachine->ChangeState(std::make_unique<Recorder>(_onEnter, "Chained"));
    }
    void Tick() override { _playerController->log.push_back(std::string("tick ") + _name); }
    void Exit() override { _playerController->log.push_back(std::string("exit ") + _name); }
    const char* Name() const override { return _name; }

private:
    StateType _type;
    const char* _name;
    StateType _onEnter;
};

TEST(StateMachine, TransitionsRunInOrderAndTheActiveTypeIsNotReentered) {
    Owner owner;
    StateMachine<Owner> machine(&owner);
    std::vector<std::string> announced;
    Subscription s = machine.StateChanged.Subscribe([&](const std::string& name) { announced.push_back(name); });
    EXPECT_EQ(machine.GetCurrentStateType(), StateType::None);
    machine.Tick();  // nothing to tick yet

    machine.ChangeState(std::make_unique<Recorder>(StateType::Idle, "Idle"));  // before Initialize: entered directly
    machine.ChangeState(std::make_unique<Recorder>(StateType::Idle, "OtherIdle"));
    machine.Tick();
    machine.ChangeState(std::make_unique<Recorder>(StateType::Move, "Move"));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"enter Idle", "tick Idle", "exit Idle", "enter Move"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"Idle", "Move"}));

    // An entry that asks for another state: the later one is announced twice.
    owner.log.clear();
    announced.clear();
    machine.ChangeState(std::make_unique<Recorder>(StateType::ResourceGether, "Gather", StateType::Idle));
    EXPECT_EQ(owner.log, (std::vector<std::string>{"exit Move", "enter Gather", "exit Gather", "enter Chained"}));
    EXPECT_EQ(announced, (std::vector<std::string>{"Chained", "Chained"}));
    EXPECT_EQ(machine.GetCurrentStateType(), StateType::Idle);
    machine.Release();
    EXPECT_EQ(owner.log.back(), "exit Chained");
}

// A stand-in enemy: a character on the enemy layer the hero can target.
class Dummy : public BasePlayerController {
public:
    int GetLayerMask() override { return 0; }
    void HandlePlayerDead() override {}
    void RespawnPlayer() override {}
};

// The hero's machine ticks every TickTime: an enemy that steps into range is
// noticed by the idle state at the next tick, not before; once it is gone the
// attack state's next tick hands back to idle.
TEST(HeroStateMachine, TicksAtTickTimeAndSwitchesBetweenIdleAndAttack) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    SpawnManager& spawner = *GameController::Instance->SpawnManager();
    ASSERT_EQ(hero.StateName, "PlayerIdleState");

    std::vector<double> changes;
    Subscription s = hero.Machine().StateChanged.Subscribe([&](const std::string&) { changes.push_back(Time::Now()); });
    GameObject* enemy = GameObject::Create("Dummy");
    enemy->GetTransform().SetPosition(world.AheadOfHero(10.0f));
    Dummy* dummy = enemy->AddComponent<Dummy>();
    enemy->SetLayer(Layers::Enemy);
    spawner.ActiveMobList.push_back(dummy);

    const double placed = Time::Now();
    world.Step(hero.TickTime + 0.05);
    ASSERT_EQ(hero.StateName, "PlayerAttackState");
    EXPECT_TRUE(hero.Attacking);
    EXPECT_LE(changes.front() - placed, hero.TickTime + 1e-3) << "noticed at the next tick";
    EXPECT_EQ(hero.TargetInfo.Target.Get(), enemy);

    std::erase(spawner.ActiveMobList, static_cast<BasePlayerController*>(dummy));
    world.Step(0.02);
    EXPECT_EQ(hero.StateName, "PlayerAttackState") << "between ticks nothing changes";
    world.Step(hero.TickTime);
    EXPECT_EQ(hero.StateName, "PlayerIdleState");
    EXPECT_FALSE(hero.Attacking);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[1] - changes[0], hero.TickTime, 0.05) << "one tick apart";
}

// The spawner's marker sits over the enemy the hero targets: it moves to a
// nearer enemy at the next tick and is taken down once none is in range.
TEST(HeroStateMachine, TheMarkerFollowsTheTargetedEnemyAndHidesWhenNoneIsLeft) {
    HeroFixture world;
    PlayerController& hero = world.Hero();
    SpawnManager& spawner = *GameController::Instance->SpawnManager();
    TargetIndicator* marker = spawner.TargetIndicator.Get();
    ASSERT_NE(marker, nullptr) << "the play scene gives the spawner its marker";
    auto placeEnemy = [&](float metres) {
        GameObject* enemy = GameObject::Create("Dummy");
        enemy->GetTransform().SetPosition(world.AheadOfHero(metres));
        Dummy* dummy = enemy->AddComponent<Dummy>();
        enemy->SetLayer(Layers::Enemy);
        spawner.ActiveMobList.push_back(dummy);
        return enemy;
    };

    GameObject* far = placeEnemy(20.0f);
    world.Step(hero.TickTime + 0.05);
    ASSERT_EQ(hero.StateName, "PlayerAttackState");
    EXPECT_EQ(marker->MarkedMob(), far);

    GameObject* near = placeEnemy(8.0f);
    world.Step(hero.TickTime);
    EXPECT_EQ(hero.TargetInfo.Target.Get(), near);
    EXPECT_EQ(marker->MarkedMob(), near);

    spawner.ActiveMobList.clear();
    world.Step(hero.TickTime);
    EXPECT_EQ(hero.StateName, "PlayerIdleState");
    EXPECT_EQ(marker->MarkedMob(), nullptr);
}

}  // namespace
}  // namespace tavrill

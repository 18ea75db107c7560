#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/BaseState.h"
#include "game/characters/StateMachine.h"
#include "game/enemies/BaseMobController.h"

namespace tavrill {

// The part of every enemy kind that only its row changes: the state machine
// over the kind's own states, the think tick that drives it, the physics-step
// movement of each state, the reaction to the hero's approach, respawning into
// the first state and dying into the dead state. A kind derives as
//   class AiSkeletonPlayerController : public MobKindController<AiSkeletonPlayerController>
// and gives its row (`static constexpr MobKindRules kRules`) and its four states.
template <class TSelf>
class MobKindController : public BaseMobController {
public:
    using State = BaseState<TSelf>;

    MobKindController() : _stateMachine(std::make_unique<StateMachine<TSelf>>(Self())) {}
    // A copy keeps the template's values; its machine starts with no state.
    MobKindController(const MobKindController& other)
        : BaseMobController(other), _stateMachine(std::make_unique<StateMachine<TSelf>>(Self())) {}

    void Awake() override {
        AwakeAi();
        _stateChanged = _stateMachine->StateChanged.Subscribe([this](const std::string& name) { StateName = name; });
    }
    void Start() override { StartBase(); }
    void Update() override {
        if (ThinkTickDue()) _stateMachine->Tick();
    }
    void OnDestroy() override {
        _stateMachine->Release();
        _stateChanged.Reset();
        BaseMobController::OnDestroy();
    }

    void HandleRespawnAiPlayer() override { ToIdle(); }
    void HandlePlayerDead() override {
        BaseMobController::HandlePlayerDead();
        ToDead();
    }
    void OnPhysicsStep() override {
        const MobMovementRules& rules = TSelf::kRules.Movement;
        switch (CurrentStateType()) {
            case StateType::Idle:
                Step(rules.Idle, IsDashing(), rules.TurnSpeed);
                break;
            case StateType::Move:
                Step(rules.Move, IsDashing(), rules.TurnSpeed);
                break;
            case StateType::Attack:
                Step(rules.Attack, IsDashing(), rules.TurnSpeed);
                break;
            default:
                break;
        }
    }

    void OnTriggerEnter(Collider& other) override {
        BaseMobController::OnTriggerEnter(other);
        if (TSelf::kRules.ReactsToHero && !IsDead && IsHero(other)) ToAttack();
    }
    void OnTriggerExit(Collider& other) override {
        if (TSelf::kRules.ReactsToHero && !IsDead && IsHero(other)) ToIdle();
    }

    void ToIdle() { _stateMachine->ChangeState(MakeIdleState()); }
    void ToMove() { _stateMachine->ChangeState(MakeMoveState()); }
    void ToAttack() { _stateMachine->ChangeState(MakeAttackState()); }
    void ToDead() { _stateMachine->ChangeState(MakeDeadState()); }

    StateMachine<TSelf>& Machine() { return *_stateMachine; }
    StateType CurrentStateType() const { return _stateMachine->GetCurrentStateType(); }
    const MobKindRules& Rules() const { return TSelf::kRules; }
    // The kind's dash flag; kinds that dash override it.
    virtual bool IsDashing() const { return false; }

protected:
    virtual std::unique_ptr<State> MakeIdleState() = 0;
    virtual std::unique_ptr<State> MakeMoveState() = 0;
    virtual std::unique_ptr<State> MakeAttackState() = 0;
    virtual std::unique_ptr<State> MakeDeadState() = 0;

private:
    TSelf* Self() { return static_cast<TSelf*>(this); }
    static bool IsHero(const Collider& other) {
        const BasePlayerController* character = other.GetGameObject()->GetComponent<BasePlayerController>();
        return character && character->PlayerInfo.CharacterType == CharacterType::Me;
    }

    std::unique_ptr<StateMachine<TSelf>> _stateMachine;
    Subscription _stateChanged;
};

}  // namespace tavrill

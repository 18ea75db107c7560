#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/characters/BaseState.h"
#include "game/characters/StateMachine.h"
#include "game/enemies/BaseMobController.h"
#include "game/enemies/MobAnimationEvents.h"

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

    MobKindController() = default;
    // A copy keeps the template's values; its machine starts with no state.
    MobKindController(const MobKindController& other) : BaseMobController(other) {}

    void Awake() override {
        AwakeAi();
        _stateChanged = TheMachine().StateChanged.Subscribe([this](const std::string& name) { StateName = name; });
    }
    void Start() override { StartBase(); }
    void Update() override {
        if (ThinkTickDue()) TheMachine().Tick();
        if (TSelf::kRules.Movement.FaceHeroWhileChasing && IsPlaying() && CurrentStateType() == StateType::Move)
            LookAtTarget();
    }
    void OnDestroy() override {
        if (_stateMachine) _stateMachine->Release();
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

    void ToIdle() { TheMachine().ChangeState(MakeIdleState()); }
    void ToMove() {
        if (std::unique_ptr<State> move = MakeMoveState()) TheMachine().ChangeState(std::move(move));
    }
    void ToAttack() { TheMachine().ChangeState(MakeAttackState()); }
    void ToDead() { TheMachine().ChangeState(MakeDeadState()); }

    StateMachine<TSelf>& Machine() { return TheMachine(); }
    StateType CurrentStateType() const { return TheMachine().GetCurrentStateType(); }
    const MobKindRules& Rules() const { return TSelf::kRules; }
    // The kind's dash flag; kinds that dash override it.
    virtual bool IsDashing() const { return false; }
    // Whether one of the kind's states acts on this named event of its clips.
    bool HandlesAnimationEvent(std::string_view name) override {
        for (auto make : {&MobKindController::MakeIdleState, &MobKindController::MakeMoveState,
                          &MobKindController::MakeAttackState, &MobKindController::MakeDeadState}) {
            const std::unique_ptr<State> state = (this->*make)();
            const auto* events = dynamic_cast<const MobAnimationEvents*>(state.get());
            if (events && events->HandlesAnimationEvent(name)) return true;
        }
        return false;
    }

protected:
    virtual std::unique_ptr<State> MakeIdleState() = 0;
    // Kinds rooted to the spot have no move state.
    virtual std::unique_ptr<State> MakeMoveState() { return nullptr; }
    virtual std::unique_ptr<State> MakeAttackState() = 0;
    virtual std::unique_ptr<State> MakeDeadState() = 0;

private:
    // Made on first use rather than in the constructor: while this base is
    // being built the object is not yet a TSelf, so no pointer to one exists.
    StateMachine<TSelf>& TheMachine() const {
        if (!_stateMachine) {
            auto* self = static_cast<TSelf*>(const_cast<MobKindController*>(this));
            _stateMachine = std::make_unique<StateMachine<TSelf>>(self);
        }
        return *_stateMachine;
    }
    static bool IsHero(const Collider& other) {
        const BasePlayerController* character = other.GetGameObject()->GetComponent<BasePlayerController>();
        return character && character->PlayerInfo.CharacterType == CharacterType::Me;
    }

    mutable std::unique_ptr<StateMachine<TSelf>> _stateMachine;
    Subscription _stateChanged;
};

}  // namespace tavrill

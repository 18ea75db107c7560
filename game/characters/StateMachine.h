#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/characters/BaseState.h"

namespace tavrill {

// A character's state machine: one current state; the owner ticks it at its
// own cadence. Asking for the state type already active changes nothing.
template <class TOwner>
class StateMachine {
public:
    using State = BaseState<TOwner>;

    Event<const std::string&> StateChanged;  // the class name of the state entered

    explicit StateMachine(TOwner* playerController) : _playerController(playerController) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;
    ~StateMachine() { Release(); }

    void Initialize(std::unique_ptr<State> startingState) {
        Guard guard(*this);
        SetState(std::move(startingState));
    }

    void ChangeState(std::unique_ptr<State> newState) {
        Guard guard(*this);
        if (_currentState && _currentState->GetStateType() == newState->SetStateType()) return;
        if (_currentState) _currentState->Exit();
        SetState(std::move(newState));
    }

    void Tick() {
        Guard guard(*this);
        if (_currentState) _currentState->Tick();
    }

    // The owner is going away: the current state leaves.
    void Release() {
        if (!_currentState) return;
        Guard guard(*this);
        _currentState->Exit();
        _retired.push_back(std::move(_currentState));
    }

    State* GetCurrentState() const { return _currentState.get(); }
    StateType GetCurrentStateType() const { return _currentState ? _currentState->GetStateType() : StateType::None; }

private:
    // A state may request a transition from its own Enter or Tick; the
    // replaced object stays alive until the outermost call returns.
    struct Guard {
        explicit Guard(StateMachine& machine) : m(machine) { ++m._depth; }
        ~Guard() {
            if (--m._depth == 0) m._retired.clear();
        }
        StateMachine& m;
    };

    void SetState(std::unique_ptr<State> newState) {
        newState->InitState(_playerController, this);
        if (_currentState) _retired.push_back(std::move(_currentState));
        _currentState = std::move(newState);
        _currentState->Enter();
        // Named after Enter returns: a transition made inside Enter is announced twice.
        if (_currentState) StateChanged.Raise(_currentState->Name());
    }

    TOwner* _playerController;
    std::unique_ptr<State> _currentState;
    std::vector<std::unique_ptr<State>> _retired;
    int _depth = 0;
};

}  // namespace tavrill

#pragma once
#include "game/flow/GameEnums.h"

namespace tavrill {

template <class TOwner>
class StateMachine;

// One behaviour of a character. A fresh object is made for every transition
// request; it learns its owner and machine when it is entered.
template <class TOwner>
class BaseState {
public:
    virtual ~BaseState() = default;

    void InitState(TOwner* playerController, StateMachine<TOwner>* stateMachine) {
        _playerController = playerController;
        _stateMachine = stateMachine;
        _stateType = SetStateType();
    }
    StateType GetStateType() {
        _stateType = SetStateType();
        return _stateType;
    }

    virtual StateType SetStateType() = 0;
    virtual void Enter() = 0;
    virtual void Tick() = 0;
    virtual void Exit() = 0;
    // The state's class name, as the machine announces it ("PlayerIdleState").
    virtual const char* Name() const = 0;

protected:
    TOwner* _playerController = nullptr;
    StateMachine<TOwner>* _stateMachine = nullptr;
    StateType _stateType = StateType::None;
};

}  // namespace tavrill

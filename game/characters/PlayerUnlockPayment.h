#pragma once
#include <array>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/economy/Cost.h"

namespace tavrill {

class Collider;
class PlayerController;
class ResourceObject;
class UnlockEvent;

// The hero's side of an unlock event: while the hero stands in the event's
// trigger, a stream of steps pays the price from its stock, each step sending
// a chunk flying to the event. Owned by the hero; its routine runs on the hero.
class PlayerUnlockPayment {
public:
    explicit PlayerUnlockPayment(PlayerController& hero) : _hero(hero) {}
    PlayerUnlockPayment(const PlayerUnlockPayment&) = delete;
    PlayerUnlockPayment& operator=(const PlayerUnlockPayment&) = delete;

    void Subscribe(std::vector<Subscription>& subscriptions);
    // The hero's trigger callbacks; true when `other` is an unlock event (handled here).
    bool OnTriggerEnter(Collider& other);
    bool OnTriggerExit(Collider& other);

    void StartUnlockLand(UnlockEvent* unlockEvent);
    void StopUnlockLand(UnlockEvent* unlockEvent);
    // One step of the payment; true when something was owed and held.
    bool ConsumeResourceCost(UnlockEvent* unlockEvent, Cost& paidCost, const Cost& totalCost, int speedMultiplier);
    void SelectResourceObjects(UnlockEvent* unlockEvent);

    bool IsUnlockAnimationPlaying() const { return _isUnlockAnimationPlaying; }
    const std::array<ObjectRef<ResourceObject>, 8>& SelectedResourceObjects() const { return _selectedResourceObjects; }

private:
    void OnUnlockEvent(UnlockEvent* unlockEvent, bool isEntered);
    Routine UnlockRoutine(ObjectRef<UnlockEvent> target);
    void SendChunk(int slot, const UnlockEvent& unlockEvent);
    bool PayResource(int& stock, int& paid, int total, int speedMultiplier, Event<>& consumed);

    PlayerController& _hero;
    bool _isUnlockAnimationPlaying = false;
    std::array<ObjectRef<ResourceObject>, 8> _selectedResourceObjects{};  // chunks of the current pass
    RoutineId _unlockRoutine = 0;
    ObjectRef<UnlockEvent> _payingEvent;        // the event the running payment stream pays
    ObjectRef<UnlockEvent> _unlockEventInside;  // the event whose trigger the hero stands in
    int _unlockEventContacts = 0;               // how many of the hero's colliders are in it
};

}  // namespace tavrill

/*
 * Pays an unlock event's price from the hero's stock in small timed steps while chunks fly to the
 * event. Entering an event's trigger starts a routine that picks eight chunks per pass, takes a
 * payment at each step and sends the matching chunk. The flag _isUnlockAnimationPlaying is the
 * stop signal: leaving, StopUnlockLand or a step with nothing to pay clears it, and the routine
 * ends at its next check. The contact count tells whether the hero is still inside, and
 * _payingEvent which event the running routine serves.
 */
#include "game/characters/PlayerUnlockPayment.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/audio/AudioController.h"
#include "game/audio/VibrationController.h"
#include "game/characters/PlayerController.h"
#include "game/economy/ResourceObject.h"
#include "game/flow/Util.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {

// Steps in one pass. It has to match the size of the selected chunk array and the eight entries
// that SelectResourceObjects builds.
constexpr int kSlots = 8;
constexpr float kStepInterval = 0.1f;  // seconds between two payment steps
constexpr float kStepShare = 0.05f;    // share of each price a step pays at multiplier 1

// An index past the end gives null, so a short chunk list leaves empty slots, which SendChunk
// skips.
template <class Chunks>
ResourceObject* ChunkAt(const Chunks& chunks, std::size_t i) {
    return i < chunks.size() ? chunks[i].Get() : nullptr;
}

}  // namespace

// The handler captures this object, so the subscriptions must be dropped before it is destroyed.
void PlayerUnlockPayment::Subscribe(std::vector<Subscription>& subscriptions) {
    subscriptions.push_back(UnlockEvent::UnlockTriggered.Subscribe(
        [this](UnlockEvent* unlockEvent, bool isEntered) { OnUnlockEvent(unlockEvent, isEntered); }));
}

// True means the collider belonged to an unlock event, whether or not a payment started.
bool PlayerUnlockPayment::OnTriggerEnter(Collider& other) {
    UnlockEvent* unlockEvent = other.GetGameObject()->GetComponent<UnlockEvent>();
    if (!unlockEvent) return false;
    // The hero has several colliders (body, tools, carried chunks): it is in
    // the event while any of them is.
    if (_unlockEventInside.Get() != unlockEvent) _unlockEventContacts = 0;
    // If body and axe both enter, the count is 2; when the body leaves it falls to 1 and payment
    // goes on, and only the axe leaving brings it to 0.
    ++_unlockEventContacts;
    _unlockEventInside.Reset(unlockEvent);
    StartUnlockLand(unlockEvent);
    return true;
}

bool PlayerUnlockPayment::OnTriggerExit(Collider& other) {
    UnlockEvent* unlockEvent = other.GetGameObject()->GetComponent<UnlockEvent>();
    if (!unlockEvent) return false;
    // A late exit from an event the hero has already left for another must not lower the new
    // event's count.
    if (_unlockEventInside.Get() != unlockEvent) return true;
    if (--_unlockEventContacts > 0) return true;  // another of the hero's colliders is still inside
    _unlockEventInside.Reset();
    _isUnlockAnimationPlaying = false;
    return true;
}

// An event's trigger also reports the ground or a passing chunk; only the
// event the hero itself stands in is paid.
void PlayerUnlockPayment::OnUnlockEvent(UnlockEvent* unlockEvent, bool isEntered) {
    if (_unlockEventInside.Get() != unlockEvent) return;
    // Leaving is decided by the hero's own colliders (OnTriggerExit), not by
    // whatever else passes through the event's volume.
    if (isEntered) StartUnlockLand(unlockEvent);
}

void PlayerUnlockPayment::StartUnlockLand(UnlockEvent* unlockEvent) {
    Log::Info("StartUnlockLand");
    // Set before the check for a running stream: a hero who leaves and returns during a step's
    // wait raises the flag again, and the same routine carries on with its multiplier.
    _isUnlockAnimationPlaying = true;
    // One payment at a time: the stream already paying this event goes on.
    if (_unlockRoutine && _payingEvent.Get() == unlockEvent) return;
    // A stream paying a different event is stopped first, so two routines never share the flag and
    // the chunk slots.
    if (_unlockRoutine) _hero.StopRoutine(_unlockRoutine);
    _payingEvent.Reset(unlockEvent);
    _unlockRoutine = _hero.StartRoutine(UnlockRoutine(ObjectRef<UnlockEvent>(unlockEvent)));
}

// Stops whichever stream is running, whatever event is passed. The routine does its own clean-up
// when it sees the flag.
void PlayerUnlockPayment::StopUnlockLand(UnlockEvent* /*unlockEvent*/) { _isUnlockAnimationPlaying = false; }

// The multiplier rises after each pass, so long payments speed up. For a price of 100 in one
// resource with enough stock, the first pass pays 8 steps of 5, which is 40; the second pays 10 a
// step and covers the other 60 in six steps. The next step finds nothing owed and ends the stream.
Routine PlayerUnlockPayment::UnlockRoutine(ObjectRef<UnlockEvent> target) {
    Log::Info("StartUnlockAnimation");
    int speedMultiplier = 1;
    int pitchCounter = 0;
    while (_isUnlockAnimationPlaying) {
        UnlockEvent* unlockEvent = target.Get();
        if (!unlockEvent) break;
        SelectResourceObjects(unlockEvent);
        Log::Info("_isUnlockAnimationPlaying");
        for (int slot = 0; slot < kSlots; ++slot) {
            // Fetched again at each step because the event may have gone during the wait; a null
            // event counts as unpaid.
            unlockEvent = target.Get();
            const bool paid = unlockEvent && ConsumeResourceCost(unlockEvent, unlockEvent->PaidCost,
                                                                 unlockEvent->UnlockCost, speedMultiplier);
            if (!paid) {
                // The break leaves only the inner loop; clearing the flag ends the outer one too.
                _isUnlockAnimationPlaying = false;
                break;
            }
            if (VibrationController* vibration = _hero.Vibration()) vibration->TriggerHaptic();
            // Leaving the event ends the stream at once: the rest of the pass is not paid.
            if (!_isUnlockAnimationPlaying) break;
            SendChunk(slot, *unlockEvent);
            if (AudioController* audio = _hero.Audio()) audio->PlayAudioUnlock(pitchCounter);
            pitchCounter += 1;
            co_await WaitForSeconds{kStepInterval};
            if (!_isUnlockAnimationPlaying) break;
        }
        speedMultiplier += 1;
    }
    // With an old handle left here, StartUnlockLand would take this event as still being paid and
    // start nothing.
    _unlockRoutine = 0;
    _payingEvent.Reset();
}

// For show only: the step is already paid, so a missing chunk, one still in flight or an event
// without a target changes no amounts.
void PlayerUnlockPayment::SendChunk(int slot, const UnlockEvent& unlockEvent) {
    ResourceObject* chunk = _selectedResourceObjects[static_cast<std::size_t>(slot)].Get();
    if (!chunk || chunk->IsResourceAnimationPlaying || !unlockEvent.ResourceTargetTransform) return;
    chunk->PlayUnlockAnimation(unlockEvent.ResourceTargetTransform->GetTransform().Position(), &_hero.GetTransform());
}

// Pays one resource of a step. The hero hands over what it holds, never more:
// a price is not credited with resources the hero does not have.
bool PlayerUnlockPayment::PayResource(int& stock, int& paid, int total, int speedMultiplier, Event<>& consumed) {
    // A settled price or an empty stock returns false with no counts changed and no event raised.
    const int owed = total - paid;
    if (owed <= 0 || stock < 1) return false;
    // The share is taken from the full price, not the remainder, and truncated: a total of 100
    // gives 5 at multiplier 1 and 15 at 3. A total of 10 gives 0 at multiplier 1; the method still
    // returns true, so the stream lives on until the multiplier makes the step 1.
    const int step = static_cast<int>(static_cast<float>(total) * kStepShare * static_cast<float>(speedMultiplier));
    // Taking the smallest keeps paid within total and stock at 0 or above: a step of 10 with 4
    // owed and 30 held pays 4.
    const int amount = std::min({step, owed, stock});
    stock -= amount;
    paid += amount;
    consumed.Raise();
    return true;
}

bool PlayerUnlockPayment::ConsumeResourceCost(UnlockEvent* unlockEvent, Cost& paidCost, const Cost& totalCost,
                                              int speedMultiplier) {
    Log::Info("Consuming resource");
    PlayerInfo& stock = _hero.PlayerInfo;
    bool anyPaid = false;
    // The |= operator does not short-circuit, so one step pays an instalment of each of the three
    // resources that is owed and held.
    anyPaid |=
        PayResource(stock.Gold, paidCost.Gold, totalCost.Gold, speedMultiplier, PlayerController::GoldConsumeEvent);
    anyPaid |=
        PayResource(stock.Wood, paidCost.Wood, totalCost.Wood, speedMultiplier, PlayerController::WoodConsumeEvent);
    anyPaid |=
        PayResource(stock.Stone, paidCost.Stone, totalCost.Stone, speedMultiplier, PlayerController::StoneConsumeEvent);
    if (!anyPaid) return false;
    // Raised once, after all three payments, so its listeners see the stock of the finished step.
    PlayerController::ResourceChanged.Raise();
    if (unlockEvent) unlockEvent->Refresh();
    return true;
}

void PlayerUnlockPayment::SelectResourceObjects(UnlockEvent* unlockEvent) {
    // Emptied first, so the early returns below leave no chunks from an earlier pass.
    _selectedResourceObjects.fill(nullptr);
    if (!unlockEvent) return;
    const Cost& total = unlockEvent->UnlockCost;
    const Cost& paid = unlockEvent->PaidCost;
    const PlayerInfo& stock = _hero.PlayerInfo;
    // The same test as in PayResource, still owed and still held, so chunks are picked only for
    // resources that the next step can pay.
    const bool wood = total.Wood - paid.Wood >= 1 && stock.Wood > 0;
    const bool stone = total.Stone - paid.Stone >= 1 && stock.Stone > 0;
    const bool gold = total.Gold - paid.Gold >= 1 && stock.Gold > 0;
    const auto& woodChunks = _hero.WoodResourceObjects;
    const auto& stoneChunks = _hero.StoneResourceObjects;
    const auto& goldChunks = _hero.GoldResourceObjects;
    std::vector<ResourceObject*> slots;
    // Eight slots for three kinds: three wood, three stone and two gold.
    if (wood && stone && gold) {
        slots = {ChunkAt(woodChunks, 0), ChunkAt(stoneChunks, 1), ChunkAt(woodChunks, 2),  ChunkAt(stoneChunks, 2),
                 ChunkAt(goldChunks, 2), ChunkAt(woodChunks, 5),  ChunkAt(stoneChunks, 5), ChunkAt(goldChunks, 5)};
    } else if (int kinds = int(wood) + int(stone) + int(gold); kinds == 2) {
        // With exactly two kinds these choices cover each pair: wood and stone, wood and gold,
        // stone and gold. Each kind fills four slots.
        const auto& first = wood ? woodChunks : stoneChunks;
        const auto& second = gold ? goldChunks : stoneChunks;
        for (std::size_t i = 0; i < 4; ++i) slots.push_back(ChunkAt(first, i));
        for (std::size_t i = 0; i < 4; ++i) slots.push_back(ChunkAt(second, i));
    } else if (kinds == 1) {
        const auto& only = wood ? woodChunks : stone ? stoneChunks : goldChunks;
        // With a single kind there is nothing to mix, so its first eight chunks go in order.
        for (std::size_t i = 0; i < kSlots; ++i) _selectedResourceObjects[i].Reset(ChunkAt(only, i));
        return;
    } else {
        return;
    }
    // Mixes the kinds, so that they do not fly off in blocks. Null entries are shuffled too and
    // leave gaps at random steps.
    Util::Shuffle(slots);
    for (std::size_t i = 0; i < kSlots; ++i) _selectedResourceObjects[i].Reset(slots[i]);
}

}  // namespace tavrill

/*
 * Runs a repeatable arena that starts hidden and grows into view when an unlock completes. The
 * hero entering the inside trigger closes the gate and spawns the enemies; EndDungeon opens the
 * gate and marks the round finished. That mark blocks a new start until the gate reports the hero
 * outside, which clears it for the next round.
 */
#include "game/world/CreativeUnlockDungeon.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioController.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/world/DungeonEvent.h"
#include "game/world/DungeonGateCreative.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {
constexpr float kRevealFromScale = 0.93f;
constexpr float kRevealSeconds = 0.4f;
}  // namespace

void CreativeUnlockDungeon::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _audioController = registry->AudioController;
    Util::SetLayer(GetGameObject(), Layers::DungeonGround);
    if (DungeonGate)
        _subscriptions.push_back(DungeonGate->DungeonPlayerOutsideEventTriggered.Subscribe([this] {
            if (IsDungeonFinished) IsDungeonFinished = false;  // passing the gate allows another round
        }));
    if (InsideDungeonEvent) {
        _subscriptions.push_back(
            InsideDungeonEvent->DungeonEventTriggered.Subscribe([this](bool entered) { OnHeroInside(entered); }));
        // Only an arena with an inside trigger is hidden, by a zero scale; the object stays
        // active, and Reveal scales it up again.
        GetTransform().SetLocalScale(glm::vec3(0.0f));
    }
    _subscriptions.push_back(GameController::StateChanged.Subscribe([this](GameState state, int) {
        if (state == GameState::Loaded) GenerateGraph();
    }));
    // The event is static and its argument is ignored, so the completion of any unlock event
    // reveals this arena.
    _subscriptions.push_back(
        tavrill::UnlockEvent::UnlockCompleted.Subscribe([this](tavrill::UnlockEvent*) { Reveal(); }));
    IsDungeonFinished = false;
}

void CreativeUnlockDungeon::Start() {
    if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
}

void CreativeUnlockDungeon::OnDestroy() {
    _subscriptions.clear();
    BaseDungeon::OnDestroy();
}

void CreativeUnlockDungeon::Reveal() {
    GetGameObject()->SetActive(true);
    if (_audioController) _audioController->PlayAudioUnlockLand();
    GetTransform().SetLocalScale(glm::vec3(kRevealFromScale));
    // Grows from 0.93 to 1 in 0.4 seconds; OutBack overshoots the full size slightly before
    // settling.
    Tween::Scale(GetTransform(), 1.0f, kRevealSeconds).SetEase(Ease::OutBack);
    DungeonUnlocked.Raise(this);
}

void CreativeUnlockDungeon::OnHeroInside(bool entered) {
    // Leaving the trigger, a round under way and a finished round whose gate has not been passed
    // yet all start nothing.
    if (!entered || _isDungeonStarted || IsDungeonFinished) return;
    PlayerController* hero = _spawnManager ? _spawnManager->InstantiatedPlayer.Get() : nullptr;
    // Returns before the started flag is set, so a later entry on foot can still begin the round.
    if (hero && hero->IsSwimming) return;
    _isDungeonStarted = true;
    if (DungeonGate) DungeonGate->CloseGate();
    if (_spawnManager) _spawnManager->SpawnMobs(this);
    DungeonStarted.Raise(this);
}

bool CreativeUnlockDungeon::EndDungeon() {
    _isDungeonStarted = false;
    IsDungeonFinished = true;
    IsDungeonCompleted = true;
    if (DungeonGate) DungeonGate->OpenGate();
    DungeonCompleted.Raise(this);
    return true;
}

void CreativeUnlockDungeon::ResetDungeon() {
    _isDungeonStarted = false;
    IsDungeonFinished = false;
    if (DungeonGate) DungeonGate->ResetGate();
}

}  // namespace tavrill

/*
 * Runs one arena of a dungeon episode from its start gate to its end. The start gate's event leads
 * to StartDungeon, which spawns the enemies and raises DungeonStarted; EndDungeon reports the
 * result to analytics and raises DungeonFinished. Listeners receive the dungeon episode and arena
 * numbers, not the arena itself. Opening affects only the end gate, while closing shuts both.
 */
#include "game/world/Dungeon.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/telemetry/QuenloAnalyticsController.h"
#include "game/world/BaseEpisode.h"
#include "game/world/DungeonGate.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void Dungeon::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _analyticsController = registry->AnalyticsController;
        _userController = registry->UserController;
        _quenloAnalyticsController = registry->QuenloAnalyticsController;
    }
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    if (DungeonGateStart)
        _subscriptions.push_back(DungeonGateStart->DungeonGateEvent.Subscribe([this] { StartDungeon(); }));
    // The end gate shows the number of the arena behind it: arena 2 writes 3.
    if (DungeonGateEnd && DungeonGateEnd->DungeonNoText)
        DungeonGateEnd->DungeonNoText->SetContent(std::to_string(DungeonNo + 1));
}

void Dungeon::OnDestroy() {
    _subscriptions.clear();
    BaseDungeon::OnDestroy();
}

void Dungeon::OnStateChanged(GameState state) {
    if (state == GameState::Loaded) GenerateGraph();
}

SpawnManager* Dungeon::Spawner() const {
    // Looked up on first use and kept, so the game controller need not exist yet when the arena
    // awakes. The result can still be null.
    if (!_spawnManager)
        if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
    return _spawnManager.Get();
}

void Dungeon::StartDungeon() {
    // Passing the start gate again, or a second direct call, must not spawn the enemies twice.
    if (IsDungeonStarted) return;
    IsDungeonFinished = false;
    IsDungeonStarted = true;
    if (SpawnManager* spawner = Spawner()) spawner->SpawnMobs(this);
    DungeonStarted.Raise(DungeonEpisodeNo, DungeonNo);
}

bool Dungeon::EndDungeon() {
    GameController* game = GameController::Instance.Get();
    LevelController* levels = game ? game->LevelController() : nullptr;
    BaseEpisode* episode = levels ? levels->CurrentEpisode.Get() : nullptr;
    const int episodeDungeonNo = episode ? episode->DungeonEpisodeNo : DungeonEpisodeNo;
    // Dungeon episode 2, arena 3 gives (2 - 1) * 5 + 3 = 8. The index identifies the arena in the
    // sent-before record, so replaying it reports nothing new. Without a user controller there is
    // no such record and nothing is sent.
    const int index = EventIndex(episodeDungeonNo, DungeonNo);
    if (_userController && !_userController->DungeonEventSentBefore(index)) {
        if (_analyticsController)
            _analyticsController->SendDungeonEvent(episode ? episode->EpisodeNo : 0, episodeDungeonNo, DungeonNo);
        if (_quenloAnalyticsController) _quenloAnalyticsController->SendLevelEvent(index, true);
        _userController->SetDungeonEventSent(index);
    }
    IsDungeonFinished = true;
    // Stays set after the end, so walking back through the start gate does not restart a finished
    // arena.
    IsDungeonStarted = true;
    Log::Info("Dungeon End Dungeon");
    DungeonFinished.Raise(DungeonEpisodeNo, DungeonNo);
    return true;
}

void Dungeon::OpenGate() {
    if (DungeonGateEnd) DungeonGateEnd->OpenGate();
}

void Dungeon::CloseGate() {
    if (DungeonGateStart) DungeonGateStart->CloseGate();
    if (DungeonGateEnd) DungeonGateEnd->CloseGate();
}

}  // namespace tavrill

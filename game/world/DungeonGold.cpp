/*
 * Runs an arena as an endless loop of waves. ShowDungeon loads the saved wave index, scales the
 * arena up and starts the first wave; EndDungeon closes a wave, saves the next index and schedules
 * StartWave through the DelayedWave routine; HideDungeon breaks the loop and clears the field.
 * While hidden, the arena has zero scale. The spawn manager and level controller are fetched at
 * the Loaded state, so ShowDungeon should come after it.
 */
#include "game/world/DungeonGold.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/characters/PlayerController.h"
#include "game/economy/EconomyUtil.h"
#include "game/economy/Gold.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/progress/UserController.h"
#include "game/world/BaseEpisode.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {
constexpr float kScaleSeconds = 0.1f;
}

void DungeonGold::Awake() {
    _delayCoroutine = 0;
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _prefabManager = registry->PrefabManager;
    }
    _dungeonStarted = false;
    GetTransform().SetLocalScale(_zeroVector);
    SelectedMobs.clear();
    // Copied once, so later changes to Wave.WaveWaitTime do not alter the pause between waves.
    _wfsWave = Wave.WaveWaitTime;
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    _subscriptions.push_back(Gold::GoldEarned.Subscribe([this](tavrill::Gold* gold) { OnGoldEarned(gold); }));
    _subscriptions.push_back(PlayerController::GoldGetheredEvent.Subscribe(
        [this](PlayerController*, glm::vec3, int amount) { TotalEarnedGold += amount; }));
}

void DungeonGold::OnDestroy() {
    _subscriptions.clear();
    BaseDungeon::OnDestroy();
}

void DungeonGold::OnStateChanged(GameState state) {
    if (state == GameState::Loaded) {
        GenerateGraph();
        if (GameController* game = GameController::Instance.Get()) {
            _levelController = game->LevelController();
            _spawnManager = game->SpawnManager();
        }
    } else if (state == GameState::Win || state == GameState::Fail) {
        _dungeonStarted = false;
    }
}

int DungeonGold::CurrentEpisodeNo() const {
    if (_levelController && _levelController->CurrentEpisode) return _levelController->CurrentEpisode->EpisodeNo;
    return _levelController ? _levelController->EpisodeNo : 1;
}

void DungeonGold::ShowDungeon() {
    if (_dungeonStarted) return;
    CurrentWaveIndex = _userController ? _userController->GetDungeonGoldWaveIndex(CurrentEpisodeNo(), DungeonNo) : 0;
    TotalEarnedGold = 0;
    SessionWaveIndex = 1;
    DungeonGoldEvent.Raise(this, true);
    _dungeonStarted = true;
    ObjectRef<DungeonGold> self(this);
    Tween::Scale(GetTransform(), _oneVector, kScaleSeconds).OnComplete([self] {
        // HideDungeon may run within the 0.1 seconds of scaling; the flag it clears keeps a wave
        // from starting in an arena already left.
        if (self && self->_dungeonStarted) self->StartWave();
    });
}

void DungeonGold::StartWave() {
    CurrentPower =
        EconomyUtil::GetDungeonGoldWavePower(CurrentEpisodeNo(), DungeonEpisodeNo, CurrentWaveIndex, SessionWaveIndex);
    SelectWaveMobList();
    if (_spawnManager) _spawnManager->SpawnGoldDungeonMobs(this);
    DungeonGoldWaveStart.Raise(CurrentWaveIndex);
}

void DungeonGold::SelectWaveMobList() {
    SelectedMobs.clear();
    if (Wave.WaveMobCount <= 0) return;
    if (Wave.SelectableMobs.empty()) {
        Log::Error("DungeonGold ", DungeonNo, ": no enemy kinds to choose a wave from");
        return;
    }
    const int count = static_cast<int>(Wave.SelectableMobs.size());
    // Wraps the index into the list, also for negative values: with 3 kinds, index 7 gives 1 and
    // index -1 gives 2.
    const ObjectRef<GameObject>& kind = Wave.SelectableMobs[((CurrentWaveIndex % count) + count) % count];
    SelectedMobs.assign(Wave.WaveMobCount, kind);
}

bool DungeonGold::EndDungeon() {
    // The end event carries the finished wave's index, so it is raised before the increment.
    // Finishing wave 4 reports 4 and saves 5, where the next visit resumes with SessionWaveIndex
    // back at 1.
    DungeonGoldWaveEnd.Raise(CurrentWaveIndex);
    CurrentWaveIndex += 1;
    SessionWaveIndex += 1;
    if (_userController) _userController->SetDungeonGoldWaveIndex(CurrentEpisodeNo(), DungeonNo, CurrentWaveIndex);
    StartDungeon();
    return true;
}

void DungeonGold::StartDungeon() { _delayCoroutine = StartRoutine(DelayedWave()); }

Routine DungeonGold::DelayedWave() {
    co_await WaitForSeconds{_wfsWave};
    // Cleared before StartWave, so HasPendingWave is false once the wave starts and an id stored
    // by a nested EndDungeon is not overwritten.
    _delayCoroutine = 0;
    StartWave();
}

void DungeonGold::HideDungeon() {
    SessionWaveIndex = 0;
    DungeonGoldEvent.Raise(this, false);
    _dungeonStarted = false;
    if (_spawnManager) {
        _spawnManager->DespawnMobs();
        _spawnManager->DespawnGolds();
        if (PlayerController* hero = _spawnManager->InstantiatedPlayer.Get()) hero->ResetLevels();
    }
    DungeonGoldWaveEnd.Raise(CurrentWaveIndex);
    // DelayedWave does not check whether the hero is still inside, so a pending wave has to be
    // stopped here or it would spawn mobs into the cleared arena.
    if (_delayCoroutine != 0) StopRoutine(_delayCoroutine);
    _delayCoroutine = 0;
    Tween::Scale(GetTransform(), _zeroVector, kScaleSeconds);
}

void DungeonGold::OnGoldEarned(tavrill::Gold* gold) {
    if (!gold) return;
    TotalEarnedGold += gold->GoldAmount;
    // The hero can be null here, for instance before the spawn manager is known, so handlers of
    // GoldGetheredEvent must accept null.
    PlayerController* hero = _spawnManager ? _spawnManager->InstantiatedPlayer.Get() : nullptr;
    GoldGetheredEvent.Raise(hero, gold->GetTransform().Position(), gold->GoldAmount);
}

}  // namespace tavrill

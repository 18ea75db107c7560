#include "game/world/DungeonEpisode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/world/BaseDungeon.h"
#include "game/world/Dungeon.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void DungeonEpisode::Awake() {
    BaseEpisode::Awake();
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    _subscriptions.push_back(Dungeon::DungeonStarted.Subscribe([this](int, int no) { OnDungeonStarted(no); }));
    _subscriptions.push_back(Dungeon::DungeonFinished.Subscribe([this](int, int no) { OnDungeonFinished(no); }));
}

void DungeonEpisode::OnDestroy() { _subscriptions.clear(); }

BaseDungeon* DungeonEpisode::Arena(int dungeonNo) const {
    if (dungeonNo < 1 || dungeonNo > static_cast<int>(DungeonList.size())) return nullptr;
    return DungeonList[dungeonNo - 1].Get();
}

void DungeonEpisode::Init() {
    _episodeStarted = false;
    if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
    const int saved = _userController ? _userController->GetDungeonInfos().DungeonNo : 1;
    CurrentDungeon = Arena(std::clamp(saved, 1, std::max(1, static_cast<int>(DungeonList.size()))));
    if (!CurrentDungeon || !_spawnManager) {
        Log::Error("DungeonEpisode: no arena or spawner to start the hero in");
        return;
    }
    const GameObject* spawn = CurrentDungeon->PlayerSpawnPoint.Get();
    const glm::vec3 at = spawn ? spawn->GetTransform().Position() : CurrentDungeon->GetTransform().Position();
    _spawnManager->SpawnPlayer(at, WorldSize);
}

void DungeonEpisode::OnStateChanged(GameState state) {
    if (state != GameState::Playing || _episodeStarted) return;
    _episodeStarted = true;
    for (const ObjectRef<BaseDungeon>& arena : DungeonList)
        if (arena) arena->CloseGate();
    if (CurrentDungeon) CurrentDungeon->StartDungeon();
    DungeonEpisodeStarted.Raise(DungeonEpisodeNo);
}

void DungeonEpisode::OnDungeonStarted(int dungeonNo) {
    BaseDungeon* arena = Arena(dungeonNo);
    if (!arena) return;
    CurrentDungeon = arena;
    arena->CloseGate();
}

void DungeonEpisode::OnDungeonFinished(int dungeonNo) {
    if (dungeonNo < static_cast<int>(DungeonList.size())) {
        SaveUserProgress(dungeonNo + 1, true);
        StartRoutine(OpenGateLater(ObjectRef<BaseDungeon>(Arena(dungeonNo))));
        if (_spawnManager && _spawnManager->InstantiatedPlayer) _spawnManager->InstantiatedPlayer->HealPlayer(0.1f);
        return;
    }
    RecordFinish();
    DungeonEpisodeFinished.Raise(EpisodeNo);
}

Routine DungeonEpisode::OpenGateLater(ObjectRef<BaseDungeon> arena) {
    co_await WaitForSeconds{_wfsOpenGate};
    if (arena) arena->OpenGate();
}

// What the end page saves on a won dungeon episode: the hero is back on the
// planet on the next load, and the dungeon is counted (with its key) once.
void DungeonEpisode::RecordFinish() {
    if (!_userController) return;
    _userController->SetIsInDungeon(false);
    _userController->SetDungeonNo(0);
    if (_userController->UserFinishedThisDungeonBefore(EpisodeNo, DungeonEpisodeNo)) return;
    const std::string id = UserController::FinishedDungeonId(EpisodeNo, DungeonEpisodeNo);
    if (_spawnManager && _spawnManager->InstantiatedPlayer) {
        std::vector<std::string>& keys = _spawnManager->InstantiatedPlayer->PlayerInfo.KeyList;
        keys.push_back(id);
        _userController->SaveKeyList(keys);
    }
    _userController->AddFinishedDungeonList(id);
}

void DungeonEpisode::SaveUserProgress(int dungeonNo, bool isDungeonNotFinished) {
    if (!_userController) return;
    if (isDungeonNotFinished) {
        _userController->SetIsInDungeon(true);
        _userController->SetDungeonEpisodeNo(DungeonEpisodeNo);
    } else {
        _userController->SetIsInDungeon(false);
        _userController->SetDungeonEpisodeNo(1);
        dungeonNo = 0;
    }
    _userController->SetDungeonNo(dungeonNo);
}

}  // namespace tavrill

/*
 * Leads the hero through a chain of arenas and keeps the saved record in step. Init picks the
 * arena to continue at and spawns the hero there; the first Playing state closes the gates and
 * starts that arena. From then on the arenas' static start and finish events drive the progress: a
 * finish either saves the next arena and opens the gate, or, after the last one, records the win
 * and raises DungeonEpisodeFinished. Arena numbers count from 1, while DungeonList is indexed from
 * 0.
 */
#include "game/world/DungeonEpisode.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"
#include "game/world/BaseDungeon.h"
#include "game/world/CreativeDungeon.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonWave.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void DungeonEpisode::Awake() {
    BaseEpisode::Awake();
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    _subscriptions.push_back(Dungeon::DungeonStarted.Subscribe([this](int, int no) { OnDungeonStarted(no); }));
    _subscriptions.push_back(Dungeon::DungeonFinished.Subscribe([this](int, int no) { OnDungeonFinished(no); }));
    // Each wave raises this event, but only wave 0 means that the hero has entered a new arena.
    _subscriptions.push_back(DungeonWave::DungeonWaveStarted.Subscribe([this](int, int no, int wave, int, float) {
        if (wave == 0) OnDungeonStarted(no);
    }));
    _subscriptions.push_back(DungeonWave::DungeonFinished.Subscribe([this](int, int no) { OnDungeonFinished(no); }));
    _subscriptions.push_back(
        CreativeDungeon::DungeonCompleted.Subscribe([this](CreativeDungeon*) { FinishEpisode(); }));
    // Level and point changes are saved as they happen, but only for the hero this level's spawner
    // created.
    const auto store = [this](PlayerController* hero, int, int, int) {
        if (_spawnManager && hero == _spawnManager->InstantiatedPlayer.Get()) StoreCarriedState();
    };
    _subscriptions.push_back(PlayerController::PlayerLevelUp.Subscribe(store));
    _subscriptions.push_back(PlayerController::PlayerGainedPoint.Subscribe(store));
}

void DungeonEpisode::OnDestroy() { _subscriptions.clear(); }

BaseDungeon* DungeonEpisode::Arena(int dungeonNo) const {
    // Numbers outside 1 to the list's size give null, which callers have to check.
    if (dungeonNo < 1 || dungeonNo > static_cast<int>(DungeonList.size())) return nullptr;
    return DungeonList[dungeonNo - 1].Get();
}

void DungeonEpisode::Init() {
    _episodeStarted = false;
    _episodeFinished = false;
    if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
    const DungeonInfos carried = _userController ? _userController->GetDungeonInfos() : DungeonInfos{};
    const int saved = std::max(1, carried.DungeonNo);
    // Clamps the saved number to the list: with 5 arenas, a saved 0 becomes 1 and a saved 7
    // becomes 5. An empty list still asks for arena 1, gets null and ends in the error below.
    CurrentDungeon = Arena(std::min(saved, std::max(1, static_cast<int>(DungeonList.size()))));
    if (!CurrentDungeon || !_spawnManager) {
        Log::Error("DungeonEpisode: no arena or spawner to start the hero in");
        return;
    }
    const GameObject* spawn = CurrentDungeon->PlayerSpawnPoint.Get();
    const glm::vec3 at = spawn ? spawn->GetTransform().Position() : CurrentDungeon->GetTransform().Position();
    _spawnManager->SpawnPlayer(at, WorldSize);
    // At arena 1 there is nothing to carry over, so the freshly spawned hero stays as it is. This
    // must follow SpawnPlayer, since it writes to the spawned hero.
    if (saved >= 2) RestoreCarriedState(carried);
}

// Continuing at a later arena: the hero comes back as it left the last one.
void DungeonEpisode::RestoreCarriedState(const DungeonInfos& carried) {
    PlayerController* hero = _spawnManager ? _spawnManager->InstantiatedPlayer.Get() : nullptr;
    if (!hero) return;
    EarnedGold = carried.DungeonGold;
    // A record that never stored a health keeps the fresh hero's rather than a dead one.
    if (carried.DungeonHealth > 0.0f) hero->PlayerInfo.Health = carried.DungeonHealth;
    hero->PlayerInfo.Level = carried.UserLevel;
    hero->PlayerInfo.LevelPoint = _userController ? _userController->GetUserLevelPoint() : 0;
    // The point limit is not taken from the record but worked out again from the restored level.
    hero->PlayerInfo.MaxLevelPoint = Util::GetMaxLevelPoint(carried.UserLevel);
    for (PowerUpType powerup : carried.PowerUps) hero->PlayerInfo.AddPowerUp(powerup);
    hero->UpdatePlayerDungeonData();
}

void DungeonEpisode::StoreCarriedState() {
    PlayerController* hero = _spawnManager ? _spawnManager->InstantiatedPlayer.Get() : nullptr;
    if (!hero || !_userController) return;
    _userController->SetUserInfos(hero->PlayerInfo.Health, hero->PlayerInfo.Level, hero->PlayerInfo.LevelPoint);
    _userController->SetDungeonGold(EarnedGold);
}

void DungeonEpisode::OnStateChanged(GameState state) {
    // Playing also returns after a pause; the flag keeps that from closing the gates and starting
    // the arena again. Init clears it.
    if (state != GameState::Playing || _episodeStarted) return;
    _episodeStarted = true;
    // All gates close before the arena starts, so none is left open further along the chain.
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
    // With 5 arenas, finishing arena 3 saves 4 as the place to continue and later opens the gate
    // of arena 3. Finishing arena 5 fails the test and ends the episode.
    if (dungeonNo < static_cast<int>(DungeonList.size())) {
        SaveUserProgress(dungeonNo + 1, true);
        StartRoutine(OpenGateLater(ObjectRef<BaseDungeon>(Arena(dungeonNo))));
        if (_spawnManager && _spawnManager->InstantiatedPlayer) _spawnManager->InstantiatedPlayer->HealPlayer(0.1f);
        // The gold and the healed health of this arena reach the record before a reload can ask.
        StoreCarriedState();
        return;
    }
    FinishEpisode();
}

void DungeonEpisode::FinishEpisode() {
    // Several events lead here, so the guard keeps the win from being recorded and raised twice.
    if (_episodeFinished) return;
    _episodeFinished = true;
    RecordFinish();
    DungeonEpisodeFinished.Raise(EpisodeNo);
}

Routine DungeonEpisode::OpenGateLater(ObjectRef<BaseDungeon> arena) {
    co_await WaitForSeconds{_wfsOpenGate};
    // The reference is a copy held by the routine and is checked after the two-second wait, as the
    // arena may be gone by then.
    if (arena) arena->OpenGate();
}

// What the end page saves on a won dungeon episode: the hero is back on the
// planet on the next load, and the dungeon is counted (with its key) once.
void DungeonEpisode::RecordFinish() {
    if (!_userController) return;
    // Leaving the dungeon comes before the finished-before check, so a repeated win also puts the
    // hero back on the planet.
    _userController->SetIsInDungeon(false);
    _userController->SetDungeonNo(0);
    if (_userController->UserFinishedThisDungeonBefore(EpisodeNo, DungeonEpisodeNo)) return;
    const std::string id = UserController::FinishedDungeonId(EpisodeNo, DungeonEpisodeNo);
    if (_spawnManager && _spawnManager->InstantiatedPlayer) {
        // A reference into the hero's own data: the new key reaches the living hero as well as the
        // saved list.
        std::vector<std::string>& keys = _spawnManager->InstantiatedPlayer->PlayerInfo.KeyList;
        keys.push_back(id);
        _userController->SaveKeyList(keys);
    }
    // Added even when no hero is there to receive the key.
    _userController->AddFinishedDungeonList(id);
}

void DungeonEpisode::SaveUserProgress(int dungeonNo, bool isDungeonNotFinished) {
    if (!_userController) return;
    if (isDungeonNotFinished) {
        _userController->SetIsInDungeon(true);
        _userController->SetDungeonEpisodeNo(DungeonEpisodeNo);
    } else {
        // Outside a dungeon the passed number is ignored: (3, false) stores arena 0 of dungeon
        // episode 1, while (3, true) stores arena 3 of this one.
        _userController->SetIsInDungeon(false);
        _userController->SetDungeonEpisodeNo(1);
        dungeonNo = 0;
    }
    _userController->SetDungeonNo(dungeonNo);
}

}  // namespace tavrill

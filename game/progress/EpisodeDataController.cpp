/*
 * Keeps each planet's unlocked lands, unlock payments and building conversions in memory and
 * mirrors them to the preferences store. Awake subscribes to the world events; their handlers find
 * the current planet's record, update or add one entry and call SaveEpisode. Init has to run
 * before those events arrive, since it creates or loads the records the handlers look up. The
 * hero's stock takes a slower path: OnResourceChanged only marks it pending, and Update, a pause
 * or a quit passes it to the user controller through StorePendingResources.
 */
#include "game/progress/EpisodeDataController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BuildingConversion.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/StoredRecord.h"
#include "game/progress/UserController.h"
#include "game/world/BaseEpisode.h"
#include "game/world/Land.h"
#include "game/world/SpawnManager.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {
// The braces fill UnlockEventData by position, so this order must match its members: id, gold,
// stone, wood, key, flag. Two swapped amounts would still compile.
UnlockEventData SnapshotOf(const UnlockEvent& e) {
    return {e.Id, e.PaidCost.Gold, e.PaidCost.Stone, e.PaidCost.Wood, e.PaidCost.Key, e.Unlocked};
}
constexpr StoredRecordKeys kEpisodeKeys{EpisodeDataController::kEpisodesKey, EpisodeDataController::kEpisodesHashKey,
                                        true};
}  // namespace

void EpisodeDataController::Awake() {
    _stateChanged =
        GameController::StateChanged.Subscribe([this](GameState s, int level) { OnStateChanged(s, level); });
    _resourceChanged = PlayerController::ResourceChanged.Subscribe([this] { OnResourceChanged(); });
    _worldChanges.push_back(Land::LandUnlocked.Subscribe([this](Land* land) {
        if (land) OnLandUnlocked(land->LandNo);
    }));
    // The event is copied into a snapshot here, so the handlers below need neither the object nor
    // its cost type.
    _worldChanges.push_back(UnlockEvent::UnlockProgress.Subscribe([this](UnlockEvent* e) {
        if (e) OnUnlockProgress(e->GetGameObject()->Name(), SnapshotOf(*e));
    }));
    _worldChanges.push_back(UnlockEvent::UnlockCompleted.Subscribe([this](UnlockEvent* e) {
        if (e) OnUnlockCompleted(SnapshotOf(*e));
    }));
    _worldChanges.push_back(BuildingConversion::SaveConversion.Subscribe(
        [this](int buildingId, int time, int amount) { OnSaveConversion(buildingId, time, amount); }));
}

void EpisodeDataController::Init() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
    _episodesData = EpisodesData::CreateNew(LevelController::MAX_EPISODE);
    _recordLoad = {};
    if (!Prefs().HasKey(kEpisodesKey)) {
        Log::Info("There is no user in local data.");
        return;
    }
    Log::Info("Getting Epsiodes data from local data.");
    EpisodesData stored;
    _recordLoad = LoadStoredRecord(kEpisodeKeys, stored);
    // An unreadable record leaves `stored` with no planets at all, so it is taken only when the
    // store or a backup gave a good one; otherwise the fresh planets made above stay.
    if (_recordLoad.status == StoredRecordStatus::Loaded || !_recordLoad.backup.empty())
        _episodesData = std::move(stored);
}

// The pointer goes into the Episodes vector, so it becomes invalid when AddEpisodeData grows the
// vector or Init replaces it.
EpisodeData* EpisodeDataController::GetEpisodeDataFromNo(int episodeNo) {
    for (EpisodeData& e : _episodesData.Episodes)
        if (e.EpisodeNo == episodeNo) return &e;
    return nullptr;
}

EpisodeData& EpisodeDataController::AddEpisodeData(int episodeNo) {
    if (EpisodeData* existing = GetEpisodeDataFromNo(episodeNo)) return *existing;
    // CreateNew(1) gives planet 1 with land 1 open; only the number is then changed, so planet 7
    // would start with the same defaults as the others.
    EpisodeData fresh = EpisodesData::CreateNew(1).Episodes.front();
    fresh.EpisodeNo = episodeNo;
    _episodesData.Episodes.push_back(std::move(fresh));
    SaveEpisode();
    return _episodesData.Episodes.back();
}

// Gives 0 when there is no game, level or episode. CreateNew numbers planets from 1, so a lookup
// with 0 matches none of its records.
int EpisodeDataController::CurrentEpisodeNo() const {
    GameController* game = GameController::Instance.Get();
    LevelController* level = game ? game->LevelController() : nullptr;
    return level && level->CurrentEpisode ? level->CurrentEpisode->EpisodeNo : 0;
}

EpisodeData* EpisodeDataController::CurrentEpisodeData() {
    int no = CurrentEpisodeNo();
    EpisodeData* data = GetEpisodeDataFromNo(no);
    if (!data) Log::Error("Couldn't find episode with no: ", no);
    return data;
}

ConversionModel* EpisodeDataController::GetBuildingConversionData(int buildingId) {
    // Skips CurrentEpisodeData on purpose of the result: a query without a matching planet returns
    // null and logs no error.
    EpisodeData* data = GetEpisodeDataFromNo(CurrentEpisodeNo());
    if (!data) return nullptr;
    for (ConversionModel& c : data->Conversions)
        if (c.BuildingId == buildingId) return &c;
    return nullptr;
}

// Rewrites the whole record and its digest, not just the changed planet. The flush also writes
// whatever else is pending in the shared store, such as the user record.
void EpisodeDataController::SaveEpisode() {
    SaveStoredRecord(kEpisodeKeys, _episodesData);
    FlushPrefs();
    Log::Info("Episode save finished.");
}

void EpisodeDataController::OnLandUnlocked(int landNo) {
    EpisodeData* data = CurrentEpisodeData();
    if (!data) return;
    if (std::find(data->UnlockedLands.begin(), data->UnlockedLands.end(), landNo) == data->UnlockedLands.end())
        data->UnlockedLands.push_back(landNo);
    SaveEpisode();
}

void EpisodeDataController::OnUnlockProgress(const std::string& eventName, const UnlockEventData& snapshot) {
    Log::Info("Unlock Progress: ", eventName);
    EpisodeData* data = CurrentEpisodeData();
    if (!data) return;
    auto& events = data->UnlockEvents;
    // Entries are matched by id, so an event keeps one entry and the newest snapshot replaces its
    // amounts: 50 gold paid, then 80, leaves 80 and not 130.
    auto it = std::find_if(events.begin(), events.end(), [&](const UnlockEventData& e) { return e.Id == snapshot.Id; });
    if (it != events.end()) {
        Log::Info("UnlockEventProgress : ", eventName);
        *it = snapshot;
    } else {
        events.push_back(snapshot);
    }
    SaveEpisode();
}

void EpisodeDataController::OnUnlockCompleted(const UnlockEventData& snapshot) {
    EpisodeData* data = CurrentEpisodeData();
    if (!data) return;
    auto& events = data->UnlockEvents;
    auto it = std::find_if(events.begin(), events.end(), [&](const UnlockEventData& e) { return e.Id == snapshot.Id; });
    // A known event only gets its flag set; its paid amounts stay as the last progress snapshot
    // left them.
    if (it != events.end())
        it->Unlocked = true;
    else
        events.push_back(snapshot);
    SaveEpisode();
}

void EpisodeDataController::OnSaveConversion(int buildingId, int time, int amount) {
    EpisodeData* data = CurrentEpisodeData();
    if (!data) return;
    auto& list = data->Conversions;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const ConversionModel& c) { return c.BuildingId == buildingId; });
    // A known building keeps its HasConversion flag; a new entry starts with it false.
    if (it != list.end()) {
        it->LastInputTime = time;
        it->LastInputAmount = amount;
    } else {
        list.push_back({buildingId, time, amount, false});
    }
    SaveEpisode();
}

void EpisodeDataController::OnResourceChanged() {
    // Only the first change of a waiting batch sets the start of the 10 s limit; later ones move
    // just the last-change time.
    if (!_shouldSave) {
        _firstPendingChangeTime = Time::Now();
        // With the store's own lines, this tells a soak run how much progress a kill would lose.
        Log::Info("Hero stock changed since game time ", _firstPendingChangeTime);
    }
    _shouldSave = true;
    _lastResourceChangeTime = Time::Now();
}

void EpisodeDataController::StorePendingResources() {
    if (!_shouldSave) return;
    _shouldSave = false;
    StoreHeroResources();
    Log::Info("Hero stock stored");
    // The stock saves of the record do not flush; gathered stock must not wait
    // for the next forced save, which may be long in coming (a swimming hero's
    // position is never saved).
    if (_userController) _userController->ForceSave();
}

void EpisodeDataController::OnApplicationPause(bool paused) {
    if (paused) StorePendingResources();
}

void EpisodeDataController::OnApplicationQuit() { StorePendingResources(); }

void EpisodeDataController::OnStateChanged(GameState state, int) {
    if (state != GameState::Loaded) return;
    if (GameController* game = GameController::Instance.Get(); game && game->SpawnManager())
        _playerController = game->SpawnManager()->InstantiatedPlayer;
}

void EpisodeDataController::Update() {
    if (!_shouldSave) return;
    // A single change at 100 s is stored on the first update after 102 s. With a change every
    // second from 100 s on, the pause never comes and the stock is stored at 110 s.
    const double now = Time::Now();
    // A hero who never stops gathering is still stored now and then.
    if (now - _lastResourceChangeTime <= kResourceSaveDelay && now - _firstPendingChangeTime < kResourceSaveMaxDelay)
        return;
    StorePendingResources();
}

void EpisodeDataController::StoreHeroResources() {
    if (!_userController || !_playerController) return;
    _userController->SetGold(_playerController->PlayerInfo.Gold);
    _userController->SetWood(_playerController->PlayerInfo.Wood);
    _userController->SetStone(_playerController->PlayerInfo.Stone);
}

void EpisodeDataController::SetPlayer(PlayerController* player) { _playerController = player; }

}  // namespace tavrill

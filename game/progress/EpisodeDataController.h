#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/progress/EpisodesData.h"
#include "game/progress/StoredRecord.h"

namespace tavrill {

class PlayerController;
class UserController;

// Stores the world state of every planet (open lands, unlock payments,
// conversion buildings) under "episodes", writing and flushing on every
// change; moves the hero's carried resources into the user record, and onto
// the disk, 2 s after they last changed or 10 s after they first changed.
class EpisodeDataController : public Component {
public:
    static constexpr const char* kEpisodesKey = "episodes";
    static constexpr const char* kEpisodesHashKey = "episodes_hash";
    static constexpr double kResourceSaveDelay = 2.0;
    // The longest a changed stock waits for the pause in changes before it is stored anyway.
    static constexpr double kResourceSaveMaxDelay = 10.0;

    void Awake() override;
    void Update() override;
    void Init();

    EpisodeData* GetEpisodeDataFromNo(int episodeNo);
    // A planet reached beyond the ones a new store holds gets its own fresh record, saved at once.
    EpisodeData& AddEpisodeData(int episodeNo);
    ConversionModel* GetBuildingConversionData(int buildingId);
    void SaveEpisode();
    const EpisodesData& Data() const { return _episodesData; }
    // What Init found under "episodes".
    const StoredRecordLoad& RecordLoad() const { return _recordLoad; }

    // What the world reports; each change is saved at once.
    void OnLandUnlocked(int landNo);
    // eventName is the unlock event object's name (for the log); snapshot holds its
    // id, paid amounts and unlocked flag.
    void OnUnlockProgress(const std::string& eventName, const UnlockEventData& snapshot);
    void OnUnlockCompleted(const UnlockEventData& snapshot);
    void OnSaveConversion(int buildingId, int time, int amount);
    void OnResourceChanged();
    // Writes a stock still waiting for its throttle into the user record and
    // flushes the store: the game calls it before the play scene closes, and it
    // runs on pause and quit.
    void StorePendingResources();
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void SetPlayer(PlayerController* player);

private:
    void OnStateChanged(GameState state, int level);
    EpisodeData* CurrentEpisodeData();
    int CurrentEpisodeNo() const;
    void StoreHeroResources();

    EpisodesData _episodesData;
    StoredRecordLoad _recordLoad;
    ObjectRef<UserController> _userController;
    ObjectRef<PlayerController> _playerController;
    double _lastResourceChangeTime = -1.0;
    double _firstPendingChangeTime = -1.0;
    bool _shouldSave = false;
    Subscription _stateChanged;
    Subscription _resourceChanged;
    std::vector<Subscription> _worldChanges;  // lands, unlock events, conversion buildings
};

}  // namespace tavrill

#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

class BaseDungeon;
class SpawnManager;

// A dungeon level: a chain of closed arenas played one after the other.
// Finishing the last one wins the level.
class DungeonEpisode : public BaseEpisode {
public:
    static inline Event<int> DungeonEpisodeFinished;  // the planet's episode number
    static inline Event<int> DungeonEpisodeStarted;   // the dungeon episode number

    std::vector<ObjectRef<BaseDungeon>> DungeonList;  // arena i (from 1) has DungeonNo i
    ObjectRef<BaseDungeon> CurrentDungeon;

    void Awake() override;
    void OnDestroy() override;
    void Init() override;
    tavrill::EpisodeType SetEpisodeType() override { return tavrill::EpisodeType::Dungeon; }

    // Where the episode stands, so that a reload continues at that arena.
    void SaveUserProgress(int dungeonNo, bool isDungeonNotFinished);

private:
    void OnStateChanged(GameState state);
    void OnDungeonStarted(int dungeonNo);
    void OnDungeonFinished(int dungeonNo);
    void FinishEpisode();
    void RestoreCarriedState(const struct DungeonInfos& carried);
    void StoreCarriedState();
    void RecordFinish();
    BaseDungeon* Arena(int dungeonNo) const;
    Routine OpenGateLater(ObjectRef<BaseDungeon> arena);

    ObjectRef<tavrill::SpawnManager> _spawnManager;
    bool _episodeStarted = false;
    bool _episodeFinished = false;  // the win is raised once
    float _wfsOpenGate = 2.0f;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

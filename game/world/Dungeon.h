#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/world/BaseDungeon.h"

namespace tavrill {

class AnalyticsController;
class DungeonGate;
class QuenloAnalyticsController;
class SpawnManager;
class UserController;

// A plain arena: the hero passing its start gate spawns its enemies; the last
// enemy's death finishes it.
class Dungeon : public BaseDungeon {
public:
    static inline Event<int, int> DungeonStarted;   // (dungeon episode, arena)
    static inline Event<int, int> DungeonFinished;  // (dungeon episode, arena)

    ObjectRef<DungeonGate> DungeonGateStart;
    ObjectRef<DungeonGate> DungeonGateEnd;
    bool IsDungeonFinished = false;
    bool IsDungeonStarted = false;

    void Awake() override;
    void OnDestroy() override;

    void StartDungeon() override;
    bool EndDungeon() override;
    void OpenGate() override;
    void CloseGate() override;

    // Five arenas per dungeon episode, numbered on from the first episode's.
    static int EventIndex(int dungeonEpisodeNo, int dungeonNo) { return (dungeonEpisodeNo - 1) * 5 + dungeonNo; }

private:
    void OnStateChanged(GameState state);
    tavrill::SpawnManager* Spawner() const;

    ObjectRef<tavrill::AnalyticsController> _analyticsController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::QuenloAnalyticsController> _quenloAnalyticsController;
    mutable ObjectRef<tavrill::SpawnManager> _spawnManager;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

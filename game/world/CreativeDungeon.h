#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/world/BaseDungeon.h"

namespace tavrill {

class GameObject;
class PrefabManager;
class SpawnManager;

// An arena for recording advertising videos: every enemy is of one kind, one
// at each of its spawn positions.
class CreativeDungeon : public BaseDungeon {
public:
    static inline Event<CreativeDungeon*> DungeonCompleted;
    static inline Event<CreativeDungeon*> DungeonStarted;

    std::vector<ObjectRef<GameObject>> SpawnPositions;  // one enemy per node
    tavrill::MobName MobName = tavrill::MobName::Skeleton;

    void Awake() override;
    void OnDestroy() override;
    void StartDungeon() override;
    bool EndDungeon() override;
    bool IsPlaying() const { return _isPlaying; }

private:
    void OnStateChanged(GameState state);

    bool _isPlaying = false;
    float _wfs = 0.3f;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    ObjectRef<tavrill::PrefabManager> _prefabManager;
    Subscription _stateChanged;
};

}  // namespace tavrill

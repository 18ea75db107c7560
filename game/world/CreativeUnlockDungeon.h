#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/world/BaseDungeon.h"

namespace tavrill {

class AudioController;
class DungeonEvent;
class DungeonGateCreative;
class SpawnManager;
class UnlockEvent;

// An arena on a planet, revealed when an unlock event completes, that the
// hero can fight again and again: walking inside starts it.
class CreativeUnlockDungeon : public BaseDungeon {
public:
    static inline Event<CreativeUnlockDungeon*> DungeonCompleted;
    static inline Event<CreativeUnlockDungeon*> DungeonStarted;
    static inline Event<CreativeUnlockDungeon*> DungeonUnlocked;

    ObjectRef<tavrill::UnlockEvent> UnlockEvent;  // not read
    ObjectRef<tavrill::DungeonEvent> InsideDungeonEvent;
    ObjectRef<DungeonGateCreative> DungeonGate;
    bool IsDungeonFinished = false;
    bool IsDungeonCompleted = false;
    std::string RequiredUnlockAreaId;  // not read

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool EndDungeon() override;
    void ResetDungeon();
    bool IsStarted() const { return _isDungeonStarted; }

    void OnHeroInside(bool entered);

private:
    void Reveal();

    bool _isDungeonStarted = false;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    ObjectRef<tavrill::AudioController> _audioController;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

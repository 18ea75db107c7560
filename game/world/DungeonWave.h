#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/world/BaseDungeon.h"

namespace tavrill {

class DungeonGate;
class GameObject;
class SpawnManager;

// An arena of a dungeon episode that sends a fixed sequence of enemy waves:
// the next wave comes when the current one is cleared or when its timer runs
// out, so waves may overlap.
class DungeonWave : public BaseDungeon {
public:
    struct WaveMobInfo {
        std::string name;  // editing label
        ObjectRef<GameObject> Prefab;
        MobName Name = MobName::Burrow;
        float Power = 1.0f;
    };
    struct WaveInfo {
        std::string name;  // editing label, "Wave " + number
        int Index = 1;     // editing label, from 1
        float WaveTime = 10.0f;
        std::vector<WaveMobInfo> MobInfos;
    };

    // (dungeon episode, arena, wave index from 0, wave count, that wave's time)
    static inline Event<int, int, int, int, float> DungeonWaveStarted;
    static inline Event<int, int> DungeonWaveFinished;         // (dungeon episode, arena)
    static inline Event<int, int> DungeonFinished;             // (dungeon episode, arena)
    static inline Event<float, float> DungeonWaveTimeElapsed;  // (elapsed, limit) every frame of a running wave

    ObjectRef<DungeonGate> DungeonGateStart;
    ObjectRef<DungeonGate> DungeonGateEnd;
    std::vector<WaveInfo> WaveInfos;
    std::vector<ObjectRef<GameObject>> SpawnPoints;
    int CurrentWaveIndex = 0;  // the next wave to start
    bool IsDungeonFinished = false;
    bool IsDungeonStarted = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void StartDungeon() override;
    bool EndDungeon() override;
    void OpenGate() override;
    void CloseGate() override;
    void ResetDungeon();

    int WaveCount() const { return static_cast<int>(WaveInfos.size()); }

private:
    void OnStateChanged(GameState state);
    void StartNewWave();
    tavrill::SpawnManager* Spawner();

    ObjectRef<tavrill::SpawnManager> _spawnManager;
    float _waveElapsedTime = 0.0f;
    bool _playing = false;
    bool _canStartNewWave = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

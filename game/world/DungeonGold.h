#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"
#include "game/world/BaseDungeon.h"

namespace tavrill {

class GameObject;
class Gold;
class LevelController;
class PlayerController;
class PrefabManager;
class SpawnManager;
class UserController;

// An arena on a planet behind a gold teleport gate: hidden until the hero
// walks in, then endless waves of one enemy kind at a time, growing stronger;
// the wave reached is saved per gold dungeon.
class DungeonGold : public BaseDungeon {
public:
    struct WaveInfo {
        float WaveWaitTime = 2.0f;  // seconds between a cleared wave and the next
        int WaveMobCount = 10;
        std::vector<ObjectRef<GameObject>> SelectableMobs;  // the kinds take turns with the wave index
    };

    static inline Event<DungeonGold*, bool> DungeonGoldEvent;  // true when the hero enters, false when it leaves
    static inline Event<PlayerController*, glm::vec3, int> GoldGetheredEvent;  // (hero, pickup position, amount)
    static inline Event<int> DungeonGoldWaveStart;                             // wave index
    static inline Event<int> DungeonGoldWaveEnd;                               // wave index

    WaveInfo Wave;
    std::vector<ObjectRef<GameObject>> SpawnPoints;
    std::vector<ObjectRef<GameObject>> SelectedMobs;  // the current wave's templates
    float CurrentPower = 1.0f;
    int CurrentWaveIndex = 1;
    glm::vec4 DungeonGoldSeaColor{0.85f, 0.65f, 0.15f, 1.0f};
    glm::vec4 DungeonGoldSkyBoxColor{0.55f, 0.4f, 0.12f, 1.0f};
    int TotalEarnedGold = 0;
    int SessionWaveIndex = 0;  // waves played since entering, from 1; 0 outside

    void Awake() override;
    void OnDestroy() override;

    void ShowDungeon();
    void HideDungeon();
    void StartDungeon() override;  // the delayed next wave
    bool EndDungeon() override;
    void SelectWaveMobList();
    bool IsStarted() const { return _dungeonStarted; }
    bool HasPendingWave() const { return _delayCoroutine != 0; }

private:
    void OnStateChanged(GameState state);
    void StartWave();
    void OnGoldEarned(tavrill::Gold* gold);
    Routine DelayedWave();
    int CurrentEpisodeNo() const;

    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::PrefabManager> _prefabManager;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    ObjectRef<tavrill::LevelController> _levelController;
    glm::vec3 _zeroVector{0.0f};
    glm::vec3 _oneVector{1.0f};
    float _wfsWave = 2.0f;
    bool _dungeonStarted = false;
    RoutineId _delayCoroutine = 0;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

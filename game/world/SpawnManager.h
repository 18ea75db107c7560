#pragma once
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class AudioController;
class BaseDungeon;
class BaseMobController;
class BasePlayerController;
class CreativeController;
class DungeonGold;
class DungeonWave;
class GameObject;
class Gold;
class GravityAttractor;
class Land;
class LevelController;
class PlayerController;
class PrefabManager;
class Transform;
class TargetIndicator;
class UserController;
class VirtualJoystick;

// Places the hero (and, with the dungeons, the enemies and their gold) and
// notices when the hero dies.
class SpawnManager : public Component {
public:
    static inline Event<> MobsCleared;
    static inline Event<int> MobCountChanged;
    static inline Event<> PlayerDead;
    static inline Event<int> GoldEarned;
    // The hero's template when neither the registry's table nor the scene names one.
    static constexpr const char* kDefaultPlayerPrefab = "prefabs/Player";
    static constexpr const char* kDefaultGoldPrefab = "prefabs/Gold";

    ObjectRef<tavrill::PlayerController> InstantiatedPlayer;
    ObjectRef<GameObject> PlayerPrefab;  // used when the registry's template table has none
    ObjectRef<GameObject> AiPrefab;
    ObjectRef<GameObject> GoldPrefab;
    std::vector<ObjectRef<BasePlayerController>> ActiveMobList;  // living enemies of the current dungeon
    ObjectRef<tavrill::GravityAttractor> GravityAttractor;       // the planet's; GravityAttractor::Instance when unset
    ObjectRef<tavrill::VirtualJoystick> Joystick;                // the first joystick of the scene when unset
    ObjectRef<tavrill::TargetIndicator> TargetIndicator;
    std::vector<ObjectRef<tavrill::Gold>> GoldList;  // pickups lying on the ground

    void Awake() override;
    void OnDestroy() override;

    void Init();
    PlayerController* SpawnPlayer(const glm::vec3& position, float worldSize);
    glm::quat CalculateRotation(const glm::vec3& position) const;

    // The dungeon's fixed enemies, each at its spawn point; the dungeon becomes the current one.
    void SpawnMobs(BaseDungeon* dungeon);
    // The wave dungeon's current wave, each enemy at a distinct random spawn point; the living stay.
    void SpawnWaveMobs(DungeonWave* dungeon);
    // The gold dungeon's selected enemies, each at a distinct random spawn point, with its current power.
    void SpawnGoldDungeonMobs(DungeonGold* dungeon);
    // The template of an enemy: the one named, else the registry's for its kind; none is logged once per kind.
    GameObject* MobPrefab(GameObject* prefab, MobName name);
    BaseMobController* SpawnMob(const glm::vec3& position, const glm::quat& rotation, GameObject& prefab,
                                BaseDungeon* dungeon, float power);
    // Every living enemy back to the pool at once.
    void DespawnMobs();
    BaseDungeon* CurrentDungeon() const { return _currentDungeon.Get(); }

    void OnPlayerDead(BasePlayerController* deadPlayer, BasePlayerController* killedBy);

    // Drops `spawnCount` pickups of `amount` gold each round a killed enemy;
    // they share `totalExperience`.
    void SpawnGolds(int amount, int spawnCount, int totalExperience, const glm::vec3& mobPosition,
                    const glm::quat& mobRotation);
    // Returns every pickup, lying or flying, to the pool without crediting it.
    void DespawnGolds();
    // After a short pause every pickup on the ground flies to the hero.
    void CollectGolds();
    // A gold pickup reached the hero: its gold goes to the hero, the episode and the saved record.
    void OnGoldEarned(tavrill::Gold* gold);
    const std::vector<ObjectRef<tavrill::Gold>>& FlyingGoldList() const { return _flyingGoldList; }

    tavrill::GravityAttractor* Gravity() const;
    tavrill::VirtualJoystick* FindJoystick() const;

private:
    void OnLandUnlocked(Land* land);
    // Spawns each template at a distinct random point of `points`; what does not fit is logged once.
    void SpawnAtRandomPoints(BaseDungeon* dungeon, const std::vector<ObjectRef<GameObject>>& points,
                             const std::vector<std::pair<GameObject*, float>>& mobs, const char* arenaKind);
    void ClearPools();
    void OnMobDead(BasePlayerController* mob);
    void StopListening(BasePlayerController* mob);
    Transform* Container() const;
    Routine GoldEarnRoutine();
    float PlanetRadius(const glm::vec3& fallbackPoint) const;
    glm::quat GoldRotation(const glm::vec3& mobPosition, const glm::quat& mobRotation) const;

    ObjectRef<tavrill::AudioController> _audioController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::PrefabManager> _prefabManager;
    ObjectRef<tavrill::LevelController> _levelController;
    ObjectRef<tavrill::CreativeController> _creativeController;
    ObjectRef<BaseDungeon> _currentDungeon;
    ObjectRef<Land> _lastLand;
    std::vector<std::pair<ObjectRef<BasePlayerController>, Subscription>> _mobDeaths;
    float _wfsGoldEarn = 1.0f;  // seconds before dropped gold flies to the hero
    // Pickups sent to the hero and not yet arrived: still the spawner's to return.
    std::vector<ObjectRef<tavrill::Gold>> _flyingGoldList;
    std::vector<MobName> _kindsWithoutTemplate;  // each told once
    std::vector<Subscription> _subscriptions;
    Subscription _heroDead;
};

}  // namespace tavrill

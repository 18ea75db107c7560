#pragma once
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class AudioController;
class BaseDungeon;
class BaseMobController;
class BasePlayerController;
class CreativeController;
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

    ObjectRef<tavrill::PlayerController> InstantiatedPlayer;
    ObjectRef<GameObject> PlayerPrefab;  // used when the registry's template table has none
    ObjectRef<GameObject> AiPrefab;
    ObjectRef<GameObject> GoldPrefab;
    std::vector<ObjectRef<BasePlayerController>> ActiveMobList;  // living enemies of the current dungeon
    ObjectRef<tavrill::GravityAttractor> GravityAttractor;       // the planet's; GravityAttractor::Instance when unset
    ObjectRef<tavrill::VirtualJoystick> Joystick;                // the first joystick of the scene when unset
    ObjectRef<tavrill::TargetIndicator> TargetIndicator;
    std::vector<ObjectRef<tavrill::Gold>> GoldList;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    PlayerController* SpawnPlayer(const glm::vec3& position, float worldSize);
    glm::quat CalculateRotation(const glm::vec3& position) const;

    // The dungeon's fixed enemies, each at its spawn point; the dungeon becomes the current one.
    void SpawnMobs(BaseDungeon* dungeon);
    BaseMobController* SpawnMob(const glm::vec3& position, const glm::quat& rotation, GameObject& prefab,
                                BaseDungeon* dungeon, float power);
    // Every living enemy back to the pool at once.
    void DespawnMobs();
    BaseDungeon* CurrentDungeon() const { return _currentDungeon.Get(); }

    void OnPlayerDead(BasePlayerController* deadPlayer, BasePlayerController* killedBy);
    // A gold pickup reached the hero: its gold goes to the hero, the episode and the saved record.
    void OnGoldEarned(tavrill::Gold* gold, int goldAmount);

    tavrill::GravityAttractor* Gravity() const;
    tavrill::VirtualJoystick* FindJoystick() const;

private:
    void OnLandUnlocked(Land* land);
    void OnMobDead(BasePlayerController* mob);
    void StopListening(BasePlayerController* mob);
    Transform* Container() const;

    ObjectRef<tavrill::AudioController> _audioController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::PrefabManager> _prefabManager;
    ObjectRef<tavrill::LevelController> _levelController;
    ObjectRef<tavrill::CreativeController> _creativeController;
    ObjectRef<BaseDungeon> _currentDungeon;
    ObjectRef<Land> _lastLand;
    std::vector<std::pair<ObjectRef<BasePlayerController>, Subscription>> _mobDeaths;
    std::vector<Subscription> _subscriptions;
    Subscription _heroDead;
};

}  // namespace tavrill

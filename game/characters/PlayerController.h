#pragma once
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/characters/BasePlayerController.h"
#include "game/characters/PlayerSwimming.h"
#include "game/characters/PlayerUnlockPayment.h"
#include "game/characters/StateMachine.h"
#include "game/economy/Cost.h"

namespace tavrill {

class BaseResource;
class CreativeController;
class DungeonGold;
class Gold;
class ResourceGetherItem;
class ResourceObject;
class SpawnManager;
class TargetIndicator;
class UnlockEvent;
class UserController;
class VibrationController;
class VirtualJoystick;

// The hero: steered by the virtual joystick over the planet, gathers with axe
// and pickaxe, pays unlock events with flying chunks (PlayerUnlockPayment),
// swims (PlayerSwimming), gains experience.
class PlayerController : public BasePlayerController {
public:
    static constexpr float kProbeLift = 0.5f;  // the ground probes start this far above the feet

    static inline Event<PlayerController*, int, int, int> PlayerLevelUp;  // (hero, Level, LevelPoint, MaxLevelPoint)
    static inline Event<PlayerController*, int, int, int> PlayerGainedPoint;
    static inline Event<PlayerController*> PlayerButtonPressLevelUp;
    static inline Event<PlayerController*, int, int, int> PlayerLevelReset;
    static inline Event<> ResourceChanged;
    static inline Event<PlayerController*, glm::vec3, int> WoodGetheredEvent;  // (hero, node position, amount)
    static inline Event<PlayerController*, glm::vec3, int> StoneGetheredEvent;
    static inline Event<PlayerController*, glm::vec3, int> GoldGetheredEvent;
    static inline Event<> WoodConsumeEvent;
    static inline Event<> StoneConsumeEvent;
    static inline Event<> GoldConsumeEvent;

    ObjectRef<GameObject> CameraRef;
    ObjectRef<GameObject> DungeonCameraRef;
    std::vector<ObjectRef<ResourceObject>> WoodResourceObjects;
    std::vector<ObjectRef<ResourceObject>> StoneResourceObjects;
    std::vector<ObjectRef<ResourceObject>> GoldResourceObjects;
    ObjectRef<GameObject> WoodResourcesTransform;
    ObjectRef<GameObject> StoneResourcesTransform;
    ObjectRef<GameObject> GoldResourcesTransform;
    bool Attacking = false;
    bool ResourceGethering = false;
    bool Moving = false;
    int TriggerCount = 0;
    std::map<int, ObjectRef<BaseResource>> ResourceDict;  // nodes whose trigger volume the hero is in
    bool IsLastGroundPositionSet = false;
    glm::vec3 LastDungeonGroundPosition{0.0f};

    PlayerController();
    PlayerController(const PlayerController& other);
    ~PlayerController() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    // On the state tick: gathers again in a node volume the hero stayed in (see the .cpp).
    void ResumeGathering();

    // Base overrides
    void PlayerSpawned() override;
    void GameStarted() override;
    void HandlePlayerDead() override;
    void RespawnPlayer() override;
    int GetLayerMask() override;
    void PlayerGetPoint(int point) override;
    void PlayIdleAnimation() override;

    void InitPlayer(const glm::vec3& spawnPosition, float worldSize);
    void SetPlayerLevels();
    void UpdatePlayerDungeonData();
    void ResetLevels();
    void HealPlayer(float healPercentage);
    void StartUnlockLand(UnlockEvent* unlockEvent) { _payment.StartUnlockLand(unlockEvent); }
    void StopUnlockLand(UnlockEvent* unlockEvent) { _payment.StopUnlockLand(unlockEvent); }
    void JoystickMoved();
    bool CheckResourceAround();
    bool ChecMobAround();
    void Move(const glm::vec3& direction);
    void DoDelayedDead();

    void PlayRunAnimation();
    void PlayAttackAnimation();
    void PlayDeadAnimation();
    void PlaySwimAnimation();
    void PlayResourceGetherAnimation(ResourceType type);
    void ShowBow();

    // One step of an unlock payment; true when something was owed and held.
    bool ConsumeResourceCost(UnlockEvent* unlockEvent, Cost& paidCost, const Cost& totalCost, int speedMultiplier) {
        return _payment.ConsumeResourceCost(unlockEvent, paidCost, totalCost, speedMultiplier);
    }
    void SelectResourceObjects(UnlockEvent* unlockEvent) { _payment.SelectResourceObjects(unlockEvent); }
    void OnResourceGetherItemHit(ResourceGetherItem* resourceGetherItem, BaseResource* resource);
    void OnAnimationEnd();

    // The resource node the hero targets, or null when the target is none or no node.
    BaseResource* TargetResource() const;
    // The target is a living character (an enemy).
    bool TargetIsCharacter() const;
    // Starts a timed routine on the hero (states own no routines of their own).
    void RunAfter(float seconds, std::function<void()> action);

    // The hero's stock as a price-comparable record (keys counted by the key list).
    Cost Resources() const;
    StateMachine<PlayerController>& Machine() { return *_stateMachine; }
    StateType CurrentStateType() const { return _stateMachine->GetCurrentStateType(); }
    tavrill::VirtualJoystick* Joystick() const { return _joystick.Get(); }
    void SetJoystick(tavrill::VirtualJoystick* joystick);
    const std::array<ObjectRef<ResourceObject>, 8>& SelectedResourceObjects() const {
        return _payment.SelectedResourceObjects();
    }
    bool IsUnlockAnimationPlaying() const { return _payment.IsUnlockAnimationPlaying(); }
    float SelectedSpeed() const { return _selectedSpeed; }
    float LocalYUp() const { return _swimming.LocalYUp(); }
    float LocalYSwim() const { return _swimming.LocalYSwim(); }
    tavrill::AudioController* Audio() const { return AudioController.Get(); }
    tavrill::VibrationController* Vibration() const { return _vibrationController.Get(); }
    // How fast the hero may move now: the land speed, or the slowing swim speed.
    float CurrentSpeedLimit() const { return _swimming.CurrentSpeedLimit(); }
    // Where the planet's pull points: the level's gameplay container.
    glm::vec3 PlanetCentre() const;

private:
    void HandleResourceAudioQueue();
    void HandleKeyboardShortcuts();
    void RequestStatesFromInput();
    void StartResourceGetAnimation(BaseResource* item, ResourceType type);
    void OnDungeonGoldEvent(bool shown);
    void Subscribe();
    void LoadStock();
    bool IsJoystickMoved() const;
    int FindResourceKey(const BaseResource* node) const;
    bool AddBodyContact(Collider& node);
    bool RemoveBodyContact(Collider& node);
    void SetWholeBody();
    void SetSplitBody();
    void FindJoystick();
    std::vector<ObjectRef<ResourceObject>>* ChunksOf(ResourceType type);
    GameObject* CarryNodeOf(ResourceType type) const;
    Routine DungeonGroundRoutine();
    Routine DelayedDeadRoutine();
    Routine AfterRoutine(float seconds, std::function<void()> action);

    ObjectRef<tavrill::VibrationController> _vibrationController;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::CreativeController> _creativeController;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    ObjectRef<tavrill::VirtualJoystick> _joystick;
    ObjectRef<tavrill::TargetIndicator> _targetIndicator;  // the marker over the targeted enemy
    glm::vec3 _zeroVector{0.0f};
    std::unique_ptr<StateMachine<PlayerController>> _stateMachine;
    glm::vec3 _joystickPosition{0.0f};
    PlayerSwimming _swimming{*this};
    PlayerUnlockPayment _payment{*this};
    bool _canGetResource = false;
    std::deque<ResourceType> _resourceAudioQueue;
    double _lastResourceAudioPlayTime = -1.0;
    ObjectRef<BaseResource> _lastHitResource;
    float _selectedSpeed = 3.0f;
    int _nextResourceKey = 0;
    std::vector<ObjectRef<Collider>> _bodyContacts;  // resource volumes the hero's body is in
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

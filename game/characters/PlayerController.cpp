/*
 * Runs the hero from spawn to death: joystick input becomes state requests on each frame, the
 * state machine ticks at its own slower pace, and physics steps pull the body to the planet and
 * move it. Trigger contacts fill ResourceDict, target searches and the gathering states draw on
 * it, and tool hits turn into stock, events and queued sounds. Awake has to come before
 * InitPlayer, because it fetches the controllers InitPlayer reads and clears the subscription list
 * InitPlayer adds to. The _playing flag gates input and movement, while gravity and the sound
 * queue go on without it.
 */
#include "game/characters/PlayerController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/AudioController.h"
#include "game/audio/VibrationController.h"
#include "game/characters/AnimationEventListener.h"
#include "game/characters/states/PlayerAttackState.h"
#include "game/characters/states/PlayerDeadState.h"
#include "game/characters/states/PlayerGetherResourceState.h"
#include "game/characters/states/PlayerIdleState.h"
#include "game/characters/states/PlayerMoveGetherResourceState.h"
#include "game/characters/states/PlayerMoveState.h"
#include "game/creative/CreativeController.h"
#include "game/economy/BaseResource.h"
#include "game/economy/EconomyUtil.h"
#include "game/economy/Gold.h"
#include "game/economy/ResourceGetherItem.h"
#include "game/economy/ResourceObject.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/Util.h"
#include "game/progress/UserController.h"
#include "game/ui/TargetIndicator.h"
#include "game/world/GravityAttractor.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

// With the radius below, the probe sphere spans 0.25 to 0.95 above the feet, so it finds the
// volumes around the body and stays off the ground.
constexpr float kBodyProbeHeight = 0.6f;  // metres above the feet: the middle of the body
constexpr float kBodyProbeRadius = 0.35f;

// Seconds between two samples of the ground under the hero.
constexpr float kGroundSampleInterval = 0.3f;
constexpr float kGroundSampleLength = 5.0f;
// Both search limits are squared distances, which saves a square root per candidate: 1000 is a
// reach of about 31.6 units for enemies, and 20 is about 4.5 units for resources.
constexpr float kMobSearchSqrDistance = 1000.0f;
constexpr float kResourceSearchSqrDistance = 20.0f;

// Builds a new state object for each request, so a state keeps nothing in its own members from an
// earlier entry.
template <class T>
std::unique_ptr<BaseState<PlayerController>> Make() {
    return std::make_unique<T>();
}

}  // namespace

// The state machine holds a pointer to its hero, which is why a copied hero has to build its own
// and cannot share the template's.
PlayerController::PlayerController() : _stateMachine(std::make_unique<StateMachine<PlayerController>>(this)) {}

// A copy keeps the template's settings; its state machine, subscriptions and routines start fresh.
PlayerController::PlayerController(const PlayerController& other)
    : BasePlayerController(other),
      CameraRef(other.CameraRef),
      DungeonCameraRef(other.DungeonCameraRef),
      WoodResourceObjects(other.WoodResourceObjects),
      StoneResourceObjects(other.StoneResourceObjects),
      GoldResourceObjects(other.GoldResourceObjects),
      WoodResourcesTransform(other.WoodResourcesTransform),
      StoneResourcesTransform(other.StoneResourcesTransform),
      GoldResourcesTransform(other.GoldResourcesTransform),
      _stateMachine(std::make_unique<StateMachine<PlayerController>>(this)) {}

PlayerController::~PlayerController() = default;

// ---- lifecycle ----------------------------------------------------------------

void PlayerController::Awake() {
    AwakeBase();
    // Without a registry these pointers keep their former values, so the code below tests each one
    // before use.
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _vibrationController = registry->VibrationController.Get();
        _userController = registry->UserController.Get();
        _creativeController = registry->CreativeController.Get();
    }
    if (GameController* game = GameController::Instance.Get()) _spawnManager.Reset(game->SpawnManager());
    _resourceAudioQueue.clear();
    ResourceDict.clear();
    _payment.SelectResourceObjects(nullptr);
    _swimming.Reset();
    Subscribe();
}

// Empties the list first, so calling it again does not leave two handlers for one event. That also
// drops the PlayerDead handler that InitPlayer adds. The handlers capture this, so the list must
// not outlive the hero.
void PlayerController::Subscribe() {
    _subscriptions.clear();
    _subscriptions.push_back(ResourceGetherItem::ItemHit.Subscribe(
        [this](ResourceGetherItem* item, BaseResource* resource) { OnResourceGetherItemHit(item, resource); }));
    // GoldEarned belongs to the Gold class and not to one object, so a single subscription covers
    // gold pieces that are created later.
    _subscriptions.push_back(Gold::GoldEarned.Subscribe([this](Gold* gold) { PlayerGetPoint(gold->Experience); }));
    _subscriptions.push_back(
        _stateMachine->StateChanged.Subscribe([this](const std::string& name) { StateName = name; }));
    // The listener reports the part of the swing in which a tool hit counts. Hits outside it are
    // dropped in OnResourceGetherItemHit.
    if (AnimationEventListener) {
        _subscriptions.push_back(
            AnimationEventListener->CanGetResourceEvent.Subscribe([this](bool canGet) { _canGetResource = canGet; }));
        _subscriptions.push_back(AnimationEventListener->AnimationEnd.Subscribe([this] { OnAnimationEnd(); }));
    }
    _payment.Subscribe(_subscriptions);
}

// The tick clock starts here, so the first state tick comes a full TickTime later and not at once.
void PlayerController::Start() {
    StartBase();
    _lastTickTime = Time::Now();
    _stateMachine->Initialize(Make<PlayerIdleState>());
}

// The current state is released while the subscriptions and the base are still there, so whatever
// it does on the way out finds the hero intact.
void PlayerController::OnDestroy() {
    _stateMachine->Release();
    _subscriptions.clear();
    DestroyBase();
}

// Call it once after Awake: each call appends another PlayerDead handler and starts another ground
// sampling loop through PlayerSpawned. Speed is chosen here from the user's dungeon flag, so a
// later change of that flag has no effect on _selectedSpeed by itself.
void PlayerController::InitPlayer(const glm::vec3& spawnPosition, float worldSize) {
    const bool inDungeon = _userController && _userController->CurrentUser().IsInDungeon;
    _selectedSpeed = inDungeon ? DungeonMoveSpeed : MoveSpeed;
    Transform& root = GetTransform();
    root.SetLocalScale(glm::vec3(worldSize));
    root.SetPosition(spawnPosition);
    root.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    GetGameObject()->SetName("Player-Me");
    SpawnManager* spawner = _spawnManager.Get();
    // The level's own attractor is preferred; the global instance serves a hero placed without a
    // spawner.
    SetPlayerColor(CharacterType::Me, spawner ? spawner->Gravity() : GravityAttractor::Instance.Get());
    if (spawner) {
        _joystick.Reset(spawner->FindJoystick());
        _targetIndicator = spawner->TargetIndicator.Get();
    }
    SetPlayerLevels();
    PlayerInfo.SpawnPoint = spawnPosition;
    // The handler looks the spawner up when the death happens instead of capturing it now, so a
    // spawner that is gone by then is skipped.
    _subscriptions.push_back(PlayerDead.Subscribe([this](BasePlayerController* dead, BasePlayerController* killer) {
        if (SpawnManager* s = _spawnManager.Get()) s->OnPlayerDead(dead, killer);
    }));
    LoadStock();
    _swimming.ComputeSwimHeights();
    PlayerSpawned();
}

// A creative start stock takes precedence over the saved one. Keys come only from the saved user,
// so a creative start leaves KeyList as it was, and with neither source the whole stock stays
// unchanged.
void PlayerController::LoadStock() {
    int gold = 0, wood = 0, stone = 0;
    if (_creativeController && _creativeController->GetStartResource(gold, wood, stone)) {
        PlayerInfo.Gold = gold;
        PlayerInfo.Wood = wood;
        PlayerInfo.Stone = stone;
    } else if (_userController) {
        const User& user = _userController->CurrentUser();
        PlayerInfo.Gold = user.Gold;
        PlayerInfo.Wood = user.Wood;
        PlayerInfo.Stone = user.Stone;
        PlayerInfo.KeyList = user.KeyList;
    }
}

// The sampling loop has no end condition of its own, so it is started here once per spawn and not
// on each GameStarted.
void PlayerController::PlayerSpawned() {
    BasePlayerController::PlayerSpawned();
    StartRoutine(DungeonGroundRoutine());
}

void PlayerController::GameStarted() {
    BasePlayerController::GameStarted();
    if (VirtualJoystick* joystick = _joystick.Get()) joystick->SetEnabled(true);
}

// Clearing _playing stops input, state ticks and movement, but FixedUpdate still applies gravity,
// so the body stays on the ground. The flag goes down before the state changes, so no input
// request can replace the dead state.
void PlayerController::HandlePlayerDead() {
    _playing = false;
    if (VirtualJoystick* joystick = _joystick.Get()) joystick->SetEnabled(false);
    _stateMachine->ChangeState(Make<PlayerDeadState>());
}

// Forgets the nodes and contacts of the place of death, since the hero may come back elsewhere.
// Volumes around the new position are found again by ResumeGathering. The joystick stays off until
// GameStarted turns it on.
void PlayerController::RespawnPlayer() {
    IsDead = false;
    Moving = false;
    ResourceDict.clear();
    _bodyContacts.clear();
    _swimming.RestoreLandHeight();
    _stateMachine->ChangeState(Make<PlayerIdleState>());
}

int PlayerController::GetLayerMask() { return Util::CreateLayerMask(GetGameObject()->Layer()); }

// ---- experience and stats --------------------------------------------------------

void PlayerController::PlayerGetPoint(int point) {
    // Reaching the maximum exactly already counts as a level up, with zero points left over.
    const int sum = PlayerInfo.LevelPoint + point;
    if (sum < PlayerInfo.MaxLevelPoint) {
        PlayerInfo.LevelPoint = sum;
        PlayerGainedPoint.Raise(this, PlayerInfo.Level, PlayerInfo.LevelPoint, PlayerInfo.MaxLevelPoint);
        return;
    }
    // The old maximum is saved because the next lines replace it, and the remainder is measured
    // against the old one. With 8 of 10 points, gaining 5 gives 13, so the level rises by one and
    // 3 points carry over. One call raises the level at most once, whatever the remainder.
    const int oldMax = PlayerInfo.MaxLevelPoint;
    PlayerInfo.Level += 1;
    PlayerInfo.MaxLevelPoint = Util::GetMaxLevelPoint(PlayerInfo.Level);
    PlayerInfo.LevelPoint = sum - oldMax;
    PlayerLevelUp.Raise(this, PlayerInfo.Level, PlayerInfo.LevelPoint, PlayerInfo.MaxLevelPoint);
}

// Creative skill values win over the user's levels, and with neither source the stats stay as they
// are. Defence is a fifth of the health value, so a health of 100 gives a defence of 20. Only
// MaxHealth is set here; the current Health is left to the caller.
void PlayerController::SetPlayerLevels() {
    if (_creativeController && _creativeController->CheckEnableCustomSkillOptions()) {
        const CreativeController& c = *_creativeController;
        PlayerInfo.MaxHealth = static_cast<float>(c.Strenght);
        PlayerInfo.HitDamage = static_cast<float>(c.Power);
        PlayerInfo.Defence = static_cast<float>(c.Strenght) * 0.2f;
        PlayerInfo.AxeLevel = c.WoodCuttingLevel;
        PlayerInfo.PickaxeLevel = c.StoneMiningLevel;
        PlayerInfo.AttackSpeed = static_cast<float>(c.Agility);
        return;
    }
    if (!_userController) return;
    const User& user = _userController->CurrentUser();
    PlayerInfo.MaxHealth = EconomyUtil::GetHealthLevel(user.StrengthLevel);
    PlayerInfo.HitDamage = EconomyUtil::GetAttackLevel(user.PowerLevel);
    PlayerInfo.Defence = EconomyUtil::GetHealthLevel(user.StrengthLevel) * 0.2f;
    PlayerInfo.AttackSpeed = EconomyUtil::GetAgilityLevel(user.AgilityLevel);
    PlayerInfo.AxeLevel = user.WoodCuttingLevel;
    PlayerInfo.PickaxeLevel = user.StoneMiningLevel;
}

// Raises the level up event with unchanged numbers, so its listeners refresh. They cannot tell it
// from a real level up.
void PlayerController::UpdatePlayerDungeonData() {
    PlayerLevelUp.Raise(this, PlayerInfo.Level, PlayerInfo.LevelPoint, PlayerInfo.MaxLevelPoint);
}

// All values are written before the two events go out, so a listener that reads PlayerInfo sees
// the finished reset and not half of it.
void PlayerController::ResetLevels() {
    PlayerInfo.ResetPowerups();
    PlayerInfo.Level = 0;
    PlayerInfo.LevelPoint = 0;
    PlayerInfo.MaxLevelPoint = Util::GetMaxLevelPoint(0);
    PlayerInfo.Health = PlayerInfo.MaxHealth;
    PlayerHealed.Raise(this);
    PlayerLevelReset.Raise(this, PlayerInfo.Level, PlayerInfo.LevelPoint, PlayerInfo.MaxLevelPoint);
}

void PlayerController::HealPlayer(float healPercentage) {
    PlayerInfo.Health = std::min(PlayerInfo.MaxHealth, PlayerInfo.Health + PlayerInfo.MaxHealth * healPercentage);
    PlayerHealed.Raise(this);
}

// Keys are kept as a list, so a cost is compared with their number and not with which ones they
// are.
Cost PlayerController::Resources() const {
    Cost stock;
    stock.Gold = PlayerInfo.Gold;
    stock.Wood = PlayerInfo.Wood;
    stock.Stone = PlayerInfo.Stone;
    stock.Key = static_cast<int>(PlayerInfo.KeyList.size());
    return stock;
}

// ---- the frame ------------------------------------------------------------------

void PlayerController::Update() {
    // Comes before the _playing test, so sounds still waiting when the hero dies are played out.
    HandleResourceAudioQueue();
    if (!_playing) return;
    HandleKeyboardShortcuts();
    RequestStatesFromInput();
    // Input is read on every frame, but states tick at most once per TickTime. The clock is set to
    // the present and not moved on by TickTime, so a long frame causes one tick and no burst of
    // late ones.
    if (Time::Now() - _lastTickTime >= TickTime) {
        _lastTickTime = Time::Now();
        _stateMachine->Tick();
        ResumeGathering();
    }
    _swimming.ProbeWater();
    _swimming.HandleSwimming();
}

void PlayerController::HandleResourceAudioQueue() {
    // Several nodes can be hit by one swing. Their sounds are spaced by a gap drawn anew on each
    // frame between 0.02 and 0.1 seconds, so they do not fall on top of each other or sound
    // mechanical.
    const float threshold = Random::Range(0.02f, 0.1f);
    if (_resourceAudioQueue.empty()) return;
    const double now = Time::Now();
    // A negative time means nothing has been played yet, so the first sound goes out without
    // waiting.
    if (_lastResourceAudioPlayTime >= 0.0 && now - _lastResourceAudioPlayTime <= threshold) return;
    const ResourceType type = _resourceAudioQueue.front();
    _resourceAudioQueue.pop_front();
    _lastResourceAudioPlayTime = now;
    if (AudioController) {
        // Stone and gold share one sound; only trees have their own.
        if (type == ResourceType::Tree)
            AudioController->PlayAudioWood();
        else
            AudioController->PlayAudioStone();
    }
    if (_vibrationController) _vibrationController->TriggerHaptic();
}

// Development shortcuts: off unless the game runs with `--dev`, so U and P stay free.
void PlayerController::HandleKeyboardShortcuts() {
    if (!GameController::DevKeys) return;
    const Input& input = Input::Current();
    if (input.WasKeyPressed(Key::O)) PlayerButtonPressLevelUp.Raise(this);
    if (input.WasKeyPressed(Key::U)) PlayerGetPoint(4);
    if (input.WasKeyPressed(Key::P)) {
        PlayerInfo.ClearPowerUps();
        // The creative controller points this at its own list. If it offers none, the four arrow
        // powerups below are given instead.
        std::vector<PowerUpType>* selected = nullptr;
        if (_creativeController && _creativeController->GetSelectedPowerUp(selected) && selected) {
            for (PowerUpType powerup : *selected) PlayerInfo.AddPowerUp(powerup);
        } else {
            for (PowerUpType powerup : {PowerUpType::CrossTreeArrow, PowerUpType::TwoFrontArrow, PowerUpType::Ricochet,
                                        PowerUpType::BouncingArrow})
                PlayerInfo.AddPowerUp(powerup);
        }
    }
}

// A missing joystick reads as centred, so the hero stands still. The stick's vertical axis is
// stored in y here and becomes the local forward axis in FixedUpdate.
void PlayerController::JoystickMoved() {
    VirtualJoystick* joystick = _joystick.Get();
    const glm::vec2 direction = joystick ? joystick->Direction() : glm::vec2(0.0f);
    _joystickPosition = glm::vec3(direction.x, direction.y, 0.0f);
}

void PlayerController::SetJoystick(VirtualJoystick* joystick) { _joystick.Reset(joystick); }

// The tolerance of 0.1 is a dead zone, so a thumb resting almost at the centre does not make the
// hero walk.
bool PlayerController::IsJoystickMoved() const { return !Util::V3Equal(_joystickPosition, _zeroVector, 0.1f); }

// Runs on every frame, so the same state is requested again and again while the stick is held.
void PlayerController::RequestStatesFromInput() {
    const StateType current = _stateMachine->GetCurrentStateType();
    JoystickMoved();
    const bool gathering = current == StateType::ResourceGether || current == StateType::MoveResourceGether;
    if (IsJoystickMoved()) {
        // A hero that starts walking while gathering keeps swinging the tool on the move. Swimming
        // rules that out and falls back to plain movement.
        if (IsSwimming || !gathering)
            _stateMachine->ChangeState(Make<PlayerMoveState>());
        else
            _stateMachine->ChangeState(Make<PlayerMoveGetherResourceState>());
        return;
    }
    // Tested after the joystick, so walking can break off an attack, while letting go of the stick
    // does not turn an attack into idling.
    if (Attacking) return;
    // With the stick released, a moving gatherer becomes a standing one, and one that already
    // stands is left alone so its swing is not cut off by idling.
    if (IsSwimming)
        _stateMachine->ChangeState(Make<PlayerIdleState>());
    else if (current == StateType::MoveResourceGether)
        _stateMachine->ChangeState(Make<PlayerGetherResourceState>());
    else if (current != StateType::ResourceGether)
        _stateMachine->ChangeState(Make<PlayerIdleState>());
}

// The centre is taken from the level's gameplay container, and the world origin stands in while
// any link of that chain is missing.
glm::vec3 PlayerController::PlanetCentre() const {
    if (GameController* game = GameController::Instance.Get())
        if (LevelController* level = game->LevelController())
            if (level->GameplayContainer) return level->GameplayContainer->GetTransform().Position();
    return glm::vec3(0.0f);
}

// ---- movement ---------------------------------------------------------------------

void PlayerController::FixedUpdate() {
    if (!_rigidbody) return;
    // Gravity comes before the _playing test, so a hero that is dead or waiting for the start is
    // held to the planet too.
    if (GravityAttractor* gravity = Gravity()) gravity->Attract(*_rigidbody);
    if (!_playing || !Moving) return;
    // Stick up means forward in the hero's own frame. Turning the vector by the root's rotation
    // lays it along the ground wherever the hero stands on the sphere.
    const glm::vec3 local(_joystickPosition.x, 0.0f, _joystickPosition.y);
    Move(GetTransform().TransformDirection(local));
}

void PlayerController::Move(const glm::vec3& direction) {
    if (!_rigidbody) return;
    const float speed = _swimming.SpeedLimitForMove();
    // Adding the push and then cutting the length makes turns gradual. At speed 4, moving at 4
    // along x with a full push along z gives (4, 0, 4), which is cut to about (2.83, 0, 2.83). The
    // limit applies to the whole velocity, including any part from falling.
    _rigidbody->SetVelocity(Math::ClampMagnitude(_rigidbody->Velocity() + direction * speed, speed));
    if (!Character) return;
    const glm::vec3 p = GetTransform().Position();
    // Up is the direction from the world origin to the hero, so the facing is right for a planet
    // centred there.
    const glm::vec3 up = Math::NormalizedOrZero(p);
    // Takes a point slightly ahead, projects it to the unit sphere and removes its upward part,
    // which leaves the heading along the ground. At (0, 10, 0) with direction (1, 0, 0), q is
    // about (0.1, 0.995, 0) and forward becomes (1, 0, 0).
    const glm::vec3 q = Math::NormalizedOrZero(direction + p);
    const glm::vec3 forward = Math::NormalizedOrZero(q - up * glm::dot(q, up));
    // With no usable heading the model keeps its last facing. Only the Character node turns, not
    // the root, whose frame the joystick is measured in.
    if (forward != glm::vec3(0.0f)) Character->GetTransform().SetRotation(Math::LookRotation(forward, up));
}

// ---- targets --------------------------------------------------------------------

bool PlayerController::ChecMobAround() {
    // Finds the nearest living enemy by shrinking the limit with each closer one, then stores it
    // as the target and moves the marker to it.
    SpawnManager* spawner = _spawnManager.Get();
    BasePlayerController* nearest = nullptr;
    float best = kMobSearchSqrDistance;
    const glm::vec3 me = GetTransform().Position();
    if (spawner) {
        for (const ObjectRef<BasePlayerController>& mob : spawner->ActiveMobList) {
            // The layer is tested along with IsDead, so a mob that has been moved off the enemy
            // layer is not chosen.
            if (!mob || mob->IsDead || mob->GetGameObject()->Layer() != Layers::Enemy) continue;
            const glm::vec3 d = mob->GetTransform().Position() - me;
            const float sqr = glm::dot(d, d);
            if (sqr < best) {
                best = sqr;
                nearest = mob.Get();
            }
        }
    }
    // The spawner may get its marker after the hero was placed.
    tavrill::TargetIndicator* marker = _targetIndicator.Get();
    if (!marker && spawner) marker = spawner->TargetIndicator.Get();
    // TargetInfo is not cleared here, so the false result, and not an empty target, says that no
    // enemy is near.
    if (!nearest) {
        if (marker) marker->HideTargetIndicator();
        return false;
    }
    GameObject* enemy = nearest->GetGameObject();
    TargetInfo.SetTarget(enemy);
    if (marker) {
        // An enemy may have its own child node for the marker; without one, null is handed over
        // with the enemy.
        Transform* anchor = enemy->GetTransform().Find("TargetIndicator");
        marker->SetMobController(enemy, anchor ? anchor->GetGameObject() : nullptr);
    }
    return true;
}

// Searches only the nodes the body has touched, not the whole level. Exhausted nodes may still be
// in ResourceDict and are passed over. On failure the former target stays.
bool PlayerController::CheckResourceAround() {
    BaseResource* nearest = nullptr;
    float best = kResourceSearchSqrDistance;
    const glm::vec3 me = GetTransform().Position();
    for (auto& [key, ref] : ResourceDict) {
        BaseResource* node = ref.Get();
        if (!node || !node->HasResource()) continue;
        const glm::vec3 d = node->GetTransform().Position() - me;
        const float sqr = glm::dot(d, d);
        if (sqr < best) {
            best = sqr;
            nearest = node;
        }
    }
    if (!nearest) return false;
    TargetInfo.SetTarget(nearest->GetGameObject());
    return true;
}

// One target slot serves both enemies and resources, so the component found on the target tells
// which kind it is.
BaseResource* PlayerController::TargetResource() const {
    GameObject* target = TargetInfo.Target.Get();
    return target ? target->GetComponent<BaseResource>() : nullptr;
}

bool PlayerController::TargetIsCharacter() const {
    GameObject* target = TargetInfo.Target.Get();
    return target && target->GetComponent<BasePlayerController>() != nullptr;
}

// ---- resource volumes and tool hits -----------------------------------------------

void PlayerController::OnTriggerEnter(Collider& other) {
    // Payment volumes are offered first and end the handling if they are taken, so they are not
    // counted as resource contacts.
    if (_payment.OnTriggerEnter(other)) return;
    GameObject* object = other.GetGameObject();
    // The layer is tested before AddBodyContact, because that call records the contact: in the
    // other order, volumes of other layers would enter the list.
    if (object->Layer() != Layers::ResourceNode || !AddBodyContact(other)) return;
    TriggerCount += 1;
    BaseResource* node = object->GetComponentInParent<BaseResource>();
    // A node may have several volumes, so it is looked up first and stored under one key.
    if (node && FindResourceKey(node) < 0) ResourceDict.emplace(_nextResourceKey++, ObjectRef<BaseResource>(node));
    // The node is remembered even when the hero is busy. Gathering then begins later, when
    // ResumeGathering finds it.
    if (!_playing || IsSwimming || Attacking || ResourceGethering) return;
    if (Moving)
        _stateMachine->ChangeState(Make<PlayerMoveGetherResourceState>());
    else
        _stateMachine->ChangeState(Make<PlayerGetherResourceState>());
}

void PlayerController::OnTriggerExit(Collider& other) {
    if (_payment.OnTriggerExit(other)) return;
    GameObject* object = other.GetGameObject();
    // Whatever layer the node is on now: an exhausted node leaves layer 8 as it shrinks.
    if (!RemoveBodyContact(other)) return;
    // Reached only for contacts that were recorded, so each decrease matches an earlier increase,
    // and a tool leaving a volume changes nothing.
    TriggerCount -= 1;
    if (BaseResource* node = object->GetComponentInParent<BaseResource>()) ResourceDict.erase(FindResourceKey(node));
    if (!_playing || IsSwimming || Attacking) ResourceGethering = false;
}

// A volume the hero never left reports no new entry: a node that regrew
// under the hero, or one the hero swam into and then waded out beside,
// would otherwise stay ungathered until the hero stepped out and back in.
// So each state tick asks the physics world which node volumes the body
// stands in.
void PlayerController::ResumeGathering() {
    if (IsSwimming || Attacking || ResourceGethering) return;
    const glm::vec3 feet = GetTransform().Position();
    // At the origin there is no outward direction, and normalizing a zero vector would give
    // invalid numbers, so world up is used.
    const glm::vec3 up = glm::length(feet) > 0.0f ? glm::normalize(feet) : glm::vec3(0.0f, 1.0f, 0.0f);
    std::vector<Collider*> volumes;
    Physics::OverlapSphere(feet + up * kBodyProbeHeight, kBodyProbeRadius, 1u << Layers::ResourceNode, volumes, true);
    bool anyNode = false;
    for (Collider* volume : volumes) {
        BaseResource* node = volume->GetGameObject()->GetComponentInParent<BaseResource>();
        // Nodes that have nothing left, and solid colliders on the same layer, give no reason to
        // start gathering.
        if (!node || !node->HasResource() || !volume->IsTrigger()) continue;
        if (AddBodyContact(*volume)) TriggerCount += 1;  // its leaving is then heard as for any volume
        if (FindResourceKey(node) < 0) ResourceDict.emplace(_nextResourceKey++, ObjectRef<BaseResource>(node));
        anyNode = true;
    }
    // The state is requested once after the loop, however many volumes were found.
    if (!anyNode) return;
    if (Moving)
        _stateMachine->ChangeState(Make<PlayerMoveGetherResourceState>());
    else
        _stateMachine->ChangeState(Make<PlayerGetherResourceState>());
}

// The tools swing through nodes too, and a tool put away never reports
// leaving: only the body's own contacts say which volumes the hero is in.
bool PlayerController::AddBodyContact(Collider& node) {
    Collider* body = GetComponent<Collider>();
    // A tool's collider also brings trigger calls to the hero, so the volume has to touch the
    // hero's own collider to count.
    if (!body || !body->IsTouching(node)) return false;
    // References to destroyed colliders turn empty and would otherwise pile up, since no exit
    // removes them.
    std::erase_if(_bodyContacts, [](const ObjectRef<Collider>& contact) { return !contact; });
    // False here means the volume is already known, so an entry reported by both the trigger call
    // and ResumeGathering is counted once.
    for (const ObjectRef<Collider>& contact : _bodyContacts)
        if (contact.Get() == &node) return false;
    _bodyContacts.emplace_back(&node);
    return true;
}

// False means the volume was not recorded as touching the body, and OnTriggerExit then leaves its
// count and dictionary alone.
bool PlayerController::RemoveBodyContact(Collider& node) {
    const auto found = std::find_if(_bodyContacts.begin(), _bodyContacts.end(),
                                    [&node](const ObjectRef<Collider>& contact) { return contact.Get() == &node; });
    if (found == _bodyContacts.end()) return false;
    _bodyContacts.erase(found);
    return true;
}

// Returns -1 for an unknown node. Callers hand that straight to erase, which removes nothing when
// the key is absent.
int PlayerController::FindResourceKey(const BaseResource* node) const {
    for (auto& [key, ref] : ResourceDict)
        if (ref.Get() == node) return key;
    return -1;
}

void PlayerController::OnResourceGetherItemHit(ResourceGetherItem* /*resourceGetherItem*/, BaseResource* resource) {
    if (!_canGetResource || !resource) return;
    // Stored before the result is known, so OnAnimationEnd can check this node even if the hit
    // brought nothing.
    _lastHitResource.Reset(resource);
    const ResourceType type = resource->ResourceType;
    // Stone and gold both depend on the pickaxe level; the axe level matters for trees alone.
    const int level = type == ResourceType::Tree ? PlayerInfo.AxeLevel : PlayerInfo.PickaxeLevel;
    bool canGet = false;
    bool hasResource = false;
    // GetResource reports through canGet whether this tool level may take from the node. A refusal
    // leaves the stock, the events and the sounds untouched.
    const int amount = resource->GetResource(level, canGet, hasResource);
    if (!canGet) return;
    const glm::vec3 at = resource->GetTransform().Position();
    switch (type) {
        case ResourceType::Tree:
            PlayerInfo.Wood += amount;
            StartResourceGetAnimation(resource, type);
            WoodGetheredEvent.Raise(this, at, amount);
            break;
        case ResourceType::Gold:
            PlayerInfo.Gold += amount;
            StartResourceGetAnimation(resource, type);
            GoldGetheredEvent.Raise(this, at, amount);
            break;
        case ResourceType::Stone:
            PlayerInfo.Stone += amount;
            StartResourceGetAnimation(resource, type);
            StoneGetheredEvent.Raise(this, at, amount);
            break;
    }
    // Raised after the stock has changed, so listeners that read Resources get the new amounts.
    ResourceChanged.Raise();
    _resourceAudioQueue.push_back(type);
}

// Goes with CarryNodeOf: the chunks returned here fly to the node returned there. Null covers a
// value outside the three types.
std::vector<ObjectRef<ResourceObject>>* PlayerController::ChunksOf(ResourceType type) {
    switch (type) {
        case ResourceType::Tree:
            return &WoodResourceObjects;
        case ResourceType::Stone:
            return &StoneResourceObjects;
        case ResourceType::Gold:
            return &GoldResourceObjects;
    }
    return nullptr;
}

GameObject* PlayerController::CarryNodeOf(ResourceType type) const {
    switch (type) {
        case ResourceType::Tree:
            return WoodResourcesTransform.Get();
        case ResourceType::Stone:
            return StoneResourcesTransform.Get();
        case ResourceType::Gold:
            return GoldResourcesTransform.Get();
    }
    return nullptr;
}

void PlayerController::StartResourceGetAnimation(BaseResource* /*item*/, ResourceType type) {
    // While an unlock animation runs no chunk flies. This affects the picture only, since the
    // caller has already added the amount to the stock.
    if (_payment.IsUnlockAnimationPlaying()) return;
    GameObject* carry = CarryNodeOf(type);
    std::vector<ObjectRef<ResourceObject>>* chunks = ChunksOf(type);
    if (!carry || !chunks) return;
    for (const ObjectRef<ResourceObject>& chunk : *chunks) {
        // Uses the first chunk that is not in flight. If all are busy, this hit shows no chunk.
        if (!chunk || chunk->IsResourceAnimationPlaying) continue;
        chunk->PlayResourceGatherAnimation(&carry->GetTransform());
        return;
    }
}

void PlayerController::OnAnimationEnd() {
    BaseResource* last = _lastHitResource.Get();
    // As long as the node last hit has something left, the current target stays and the swing
    // repeats.
    if (!last || last->HasResource()) return;
    // The empty node is removed before the search, so the loop goes through the other nodes. The
    // first one with something left is taken, by key order and not by distance.
    ResourceDict.erase(FindResourceKey(last));
    for (auto& [key, ref] : ResourceDict) {
        BaseResource* node = ref.Get();
        if (!node || !node->HasResource()) continue;
        TargetInfo.SetTarget(node->GetGameObject());
        LookAtTargetInstant();
        return;
    }
    Log::Info("Player Idle state all resources are consumed");
    if (Moving)
        _stateMachine->ChangeState(Make<PlayerMoveState>());
    else
        _stateMachine->ChangeState(Make<PlayerIdleState>());
}

// ---- animations ------------------------------------------------------------------

void PlayerController::ShowBow() {
    if (AnimationEventListener) AnimationEventListener->ShowBow();
}

// Layer 0 carries clips for the whole body, while layers 1 and 2 carry the split ones. Exactly one
// of the two sets has weight at a time, so they do not blend.
void PlayerController::SetWholeBody() {
    if (!Animator) return;
    Animator->SetLayerWeight(0, 1.0f);
    Animator->SetLayerWeight(1, 0.0f);
    Animator->SetLayerWeight(2, 0.0f);
}

void PlayerController::SetSplitBody() {
    if (!Animator) return;
    // Replaces the clip last played on layer 0, such as AttackState, so it does not run on unseen
    // at zero weight.
    Animator->Play("IdleState", 0);
    Animator->SetLayerWeight(0, 0.0f);
    Animator->SetLayerWeight(1, 1.0f);
    Animator->SetLayerWeight(2, 1.0f);
}

void PlayerController::PlayIdleAnimation() {
    ShowBow();
    if (!Animator) return;
    // An attack leaves the animator at the hero's attack speed, so the other clips set it back to
    // 1.
    Animator->Speed = 1.0f;
    SetSplitBody();
    Animator->Play("IdleState", 1);
    Animator->Play("IdleState", 2);
}

void PlayerController::PlayRunAnimation() {
    ShowBow();
    if (!Animator) return;
    Animator->Speed = 1.0f;
    SetSplitBody();
    Animator->Play("RunState", 1);
    Animator->Play("RunState", 2);
}

void PlayerController::PlayAttackAnimation() {
    ShowBow();
    if (!Animator) return;
    // The clip runs faster with the AttackSpeed stat, which ties the pace of the shots to the
    // hero's agility.
    Animator->Speed = PlayerInfo.AttackSpeed;
    SetWholeBody();
    Animator->Play("AttackState", 0);
}

void PlayerController::PlayDeadAnimation() {
    ShowBow();
    if (!Animator) return;
    Animator->Speed = 1.0f;
    SetWholeBody();
    Animator->Play("DeadState", 0);
}

void PlayerController::PlaySwimAnimation() {
    ShowBow();
    if (!Animator) return;
    Animator->Speed = 1.0f;
    SetWholeBody();
    Animator->Play("SwimState", 0);
}

void PlayerController::PlayResourceGetherAnimation(ResourceType type) {
    if (type != ResourceType::Tree && type != ResourceType::Stone && type != ResourceType::Gold) return;
    if (AnimationEventListener) AnimationEventListener->ShowResourceGetherItem(type);
    if (!Animator) return;
    const char* tool = type == ResourceType::Tree ? "UseAxe" : "UsePickaxe";
    Animator->Speed = 1.0f;
    SetSplitBody();
    Animator->Play(tool, 1);
    // On the move, layer 2 runs while layer 1 swings the tool. Standing still, both layers play
    // the same tool clip.
    Animator->Play(Moving ? "RunState" : tool, 2);
}

// ---- routines ------------------------------------------------------------------------

Routine PlayerController::DungeonGroundRoutine() {
    while (true) {
        const glm::vec3 feet = GetTransform().Position();
        // Down points to the planet's centre, so the ray works on any side of the sphere.
        const glm::vec3 down = Math::NormalizedOrZero(PlanetCentre() - feet);
        RaycastHit hit;
        // The ray starts kProbeLift above the feet, so ground level with the feet is not missed,
        // and it is longer by the same amount, so it still reaches 5 units below them. A miss
        // keeps the last position found.
        if (Physics::Raycast(feet - down * kProbeLift, down, kGroundSampleLength + kProbeLift,
                             Physics::LayerBit(Layers::DungeonGround), hit)) {
            LastDungeonGroundPosition = hit.Point;
            IsLastGroundPositionSet = true;
        }
        co_await WaitForSeconds{kGroundSampleInterval};
    }
}

void PlayerController::DoDelayedDead() { StartRoutine(DelayedDeadRoutine()); }

Routine PlayerController::DelayedDeadRoutine() {
    co_await WaitForSeconds{5.0f};
    // Switched off before it is moved, so the jump to the origin is not seen.
    GetGameObject()->SetActive(false);
    GetTransform().SetPosition(glm::vec3(0.0f));
}

// The action is moved into the routine, which may outlive this call and the caller's own
// variables. Anything the action captures by reference must live until the delay is over.
void PlayerController::RunAfter(float seconds, std::function<void()> action) {
    StartRoutine(AfterRoutine(seconds, std::move(action)));
}

// Both parameters are taken by value, because a coroutine keeps its own copies across the wait,
// while a reference could dangle. The action must not be empty, since calling an empty
// std::function throws.
Routine PlayerController::AfterRoutine(float seconds, std::function<void()> action) {
    co_await WaitForSeconds{seconds};
    action();
}

}  // namespace tavrill

/*
 * Brings the hero, enemies and gold into play through the object pool and tracks which of them are
 * still there. Each enemy goes into ActiveMobList with a death subscription in _mobDeaths; its
 * death passes through OnPlayerDead to OnMobDead, and the one that empties the list may end the
 * current dungeon and send the gold to the hero. Gold moves from GoldList to _flyingGoldList and
 * is paid out once, when it leaves them. Awake connects the events, and Init must follow before
 * spawning for the level's container, size and episode number to count.
 */
#include "game/world/SpawnManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/economy/EconomyUtil.h"
#include "game/economy/Gold.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/progress/UserController.h"
#include "game/world/BaseDungeon.h"
#include "game/world/BaseEpisode.h"
#include "game/world/DungeonGold.h"
#include "game/world/DungeonWave.h"
#include "game/world/GravityAttractor.h"
#include "game/world/Land.h"

namespace tavrill {

void SpawnManager::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _audioController = registry->AudioController;
        _userController = registry->UserController;
        _prefabManager = registry->PrefabManager;
    }
    // The handlers capture this object, so the subscriptions are kept in a member and dropped in
    // OnDestroy.
    _subscriptions.push_back(Land::LandUnlocked.Subscribe([this](Land* land) { OnLandUnlocked(land); }));
    _subscriptions.push_back(Gold::GoldEarned.Subscribe([this](tavrill::Gold* gold) { OnGoldEarned(gold); }));
    _subscriptions.push_back(BaseMobController::GoldDropped.Subscribe([this](const MobGoldDrop& drop) {
        SpawnGolds(drop.Amount, drop.SpawnCount, drop.TotalExperience, drop.Position, drop.Rotation);
    }));
    _subscriptions.push_back(DungeonGold::DungeonGoldWaveEnd.Subscribe([this](int) { ClearPools(); }));
    _subscriptions.push_back(DungeonGold::DungeonGoldEvent.Subscribe([this](DungeonGold*, bool start) {
        if (!start) ClearPools();
    }));
}

// Parked instances are destroyed, so a long stay in a gold dungeon does not
// keep every enemy and coin it ever made.
void SpawnManager::ClearPools() { ObjectPool::Current().ClearAll(); }

void SpawnManager::OnDestroy() {
    _subscriptions.clear();
    _mobDeaths.clear();
    _heroDead.Reset();
}

// Until this has run there is no level controller, and spawning falls back to no container, world
// size 1 for enemies and gold, and episode 1.
void SpawnManager::Init() {
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _creativeController = registry->CreativeController;
    if (GameController* game = GameController::Instance.Get()) _levelController = game->LevelController();
}

// A reference set on this object wins over the global instance.
GravityAttractor* SpawnManager::Gravity() const {
    return GravityAttractor ? GravityAttractor.Get() : GravityAttractor::Instance.Get();
}

VirtualJoystick* SpawnManager::FindJoystick() const {
    if (Joystick) return Joystick.Get();
    Scene* scene = GetGameObject()->GetScene();
    if (!scene) return nullptr;
    for (GameObject* root : scene->RootObjects())
        if (VirtualJoystick* joystick = root->GetComponentInChildren<VirtualJoystick>(true)) return joystick;
    return nullptr;
}

// The template is the registry's, else PlayerPrefab, else the default resource; a custom one from
// the creative controller replaces any of these. Returns null, with nothing spawned, when the
// result has no PlayerController.
PlayerController* SpawnManager::SpawnPlayer(const glm::vec3& position, float worldSize) {
    GameObject* prefab = _prefabManager ? _prefabManager->GetPlayerPrefab() : nullptr;
    if (!prefab) prefab = PlayerPrefab.Get();
    if (!prefab) prefab = Resources::Get().Load(kDefaultPlayerPrefab);
    GameObject* custom = nullptr;
    if (_creativeController && _creativeController->GetCustomPlayerPrefab(custom) && custom) prefab = custom;
    float scale = worldSize;
    if (_creativeController) _creativeController->MultipyPlayerScale(scale);
    if (!prefab || !prefab->GetComponent<PlayerController>()) {
        Log::Error("SpawnManager: no hero template with a PlayerController; set PlayerPrefab");
        return nullptr;
    }
    Transform* container = nullptr;
    if (_levelController && _levelController->GameplayContainer)
        container = &_levelController->GameplayContainer->GetTransform();
    GameObject* hero = ObjectPool::Current().Spawn(*prefab, container);
    // Stored before InitPlayer, so code reached from there can already find the hero here.
    InstantiatedPlayer = hero->GetComponent<PlayerController>();
    InstantiatedPlayer->InitPlayer(position, scale);
    return InstantiatedPlayer.Get();
}

// Takes the direction from the world origin as up, so the planet must be centred there. With the
// spawner at the origin and a point at (0, 20, 0), r is (0.58, 0.58, 0.58), and removing its part
// along up leaves a forward of (0.71, 0, 0.71).
glm::quat SpawnManager::CalculateRotation(const glm::vec3& position) const {
    const glm::vec3 up = Math::NormalizedOrZero(position);
    const glm::vec3 r = Math::NormalizedOrZero(glm::vec3(1.0f) + GetTransform().Position());
    const glm::vec3 forward = Math::NormalizedOrZero(r - up * glm::dot(r, up));
    return Math::LookRotation(forward, up);
}

// Enemy deaths arrive here through the subscriptions made in SpawnMob. Any character that is not
// the player's own is handled as an enemy.
void SpawnManager::OnPlayerDead(BasePlayerController* deadPlayer, BasePlayerController* /*killedBy*/) {
    if (!deadPlayer) return;
    if (deadPlayer->PlayerInfo.CharacterType == CharacterType::Me) {
        DespawnGolds();  // the end page sees no pickups
        PlayerDead.Raise();
        return;
    }
    OnMobDead(deadPlayer);
}

// Only the death that empties the list ends the dungeon: a death told twice,
// or of an enemy the list no longer holds, must not finish the arena again.
void SpawnManager::OnMobDead(BasePlayerController* mob) {
    StopListening(mob);
    // The size before removal tells a last death from a repeated one: going from 1 to 0 ends the
    // dungeon, while a second report finds 0 and does not.
    const std::size_t before = ActiveMobList.size();
    std::erase_if(ActiveMobList, [mob](const ObjectRef<BasePlayerController>& living) {
        return !living || living == mob;  // an enemy destroyed without dying leaves an empty entry
    });
    const bool lastOneDied = before > 0 && ActiveMobList.empty();
    MobCountChanged.Raise(static_cast<int>(ActiveMobList.size()));
    if (!lastOneDied) return;
    MobsCleared.Raise();
    BaseDungeon* dungeon = _currentDungeon.Get();
    // When EndDungeon returns false, the gold stays on the ground and the dungeon stays current.
    if (!dungeon || !dungeon->EndDungeon()) return;
    CollectGolds();
    // A wave or gold dungeon stays current: its next wave spawns into it.
    if (!dynamic_cast<DungeonWave*>(dungeon) && !dynamic_cast<DungeonGold*>(dungeon)) _currentDungeon.Reset();
}

// Also drops entries whose enemy has been destroyed, so the list does not gather dead
// subscriptions.
void SpawnManager::StopListening(BasePlayerController* mob) {
    std::erase_if(_mobDeaths, [mob](const auto& entry) { return !entry.first || entry.first == mob; });
}

Transform* SpawnManager::Container() const {
    if (_levelController && _levelController->GameplayContainer)
        return &_levelController->GameplayContainer->GetTransform();
    return nullptr;
}

void SpawnManager::SpawnMobs(BaseDungeon* dungeon) {
    // Set before the loop because SpawnMob reads the dungeon number for the enemy's strength from
    // here.
    _currentDungeon.Reset(dungeon);
    // This only forgets earlier enemies; DespawnMobs is what returns them to the pool.
    ActiveMobList.clear();
    if (dungeon)
        for (const MobInfo& info : dungeon->MobInfos) {
            GameObject* prefab = MobPrefab(info.Prefab.Get(), info.Name);
            if (!prefab) continue;
            if (!info.SpawnPoint) {
                Log::Warning("SpawnManager: dungeon ", dungeon->DungeonNo, " names an enemy without a point");
                continue;
            }
            const glm::vec3 at = info.SpawnPoint->GetTransform().Position();
            SpawnMob(at, CalculateRotation(at), *prefab, dungeon, info.Power);
        }
    // Raised once with the final count, and also with 0 when there is no dungeon.
    MobCountChanged.Raise(static_cast<int>(ActiveMobList.size()));
}

// The enemy's own template comes first, then the registry's for its name. A kind with neither
// gives null, which callers skip, and is logged only the first time.
GameObject* SpawnManager::MobPrefab(GameObject* prefab, MobName name) {
    if (prefab) return prefab;
    if (_prefabManager)
        if (GameObject* registered = _prefabManager->GetMobPrefab(name)) return registered;
    if (std::find(_kindsWithoutTemplate.begin(), _kindsWithoutTemplate.end(), name) == _kindsWithoutTemplate.end()) {
        _kindsWithoutTemplate.push_back(name);
        Log::Warning("SpawnManager: no template for the enemy kind ", ToString(name), "; it is left out");
    }
    return nullptr;
}

// Unlike SpawnMobs, this keeps ActiveMobList, so enemies still alive from an earlier wave count
// together with the new ones. A wave index out of range spawns nothing but still reports the
// count.
void SpawnManager::SpawnWaveMobs(DungeonWave* dungeon) {
    Log::Info("Spawn Wave Mobs");
    if (!dungeon) return;
    _currentDungeon.Reset(dungeon);
    std::vector<std::pair<GameObject*, float>> mobs;
    const int index = dungeon->CurrentWaveIndex;
    if (index >= 0 && index < dungeon->WaveCount())
        for (const DungeonWave::WaveMobInfo& info : dungeon->WaveInfos[index].MobInfos)
            if (GameObject* prefab = MobPrefab(info.Prefab.Get(), info.Name)) mobs.emplace_back(prefab, info.Power);
    SpawnAtRandomPoints(dungeon, dungeon->SpawnPoints, mobs, "wave arena");
}

// All enemies here share the dungeon's CurrentPower, where a wave gives each its own.
void SpawnManager::SpawnGoldDungeonMobs(DungeonGold* dungeon) {
    if (!dungeon) return;
    _currentDungeon.Reset(dungeon);
    std::vector<std::pair<GameObject*, float>> mobs;
    for (const ObjectRef<GameObject>& prefab : dungeon->SelectedMobs)
        if (prefab) mobs.emplace_back(prefab.Get(), dungeon->CurrentPower);
    SpawnAtRandomPoints(dungeon, dungeon->SpawnPoints, mobs, "gold dungeon");
}

// Each point is used at most once per call, and enemies are placed in list order until the points
// run out: 3 points for 5 enemies place the first 3 and log the shortage. The dungeon must not be
// null; both callers check it.
void SpawnManager::SpawnAtRandomPoints(BaseDungeon* dungeon, const std::vector<ObjectRef<GameObject>>& points,
                                       const std::vector<std::pair<GameObject*, float>>& mobs, const char* arenaKind) {
    std::vector<GameObject*> candidates;
    for (const ObjectRef<GameObject>& point : points)
        if (point) candidates.push_back(point.Get());
    std::size_t placed = 0;
    for (const auto& [prefab, power] : mobs) {
        if (candidates.empty()) break;
        // The upper bound has to be exclusive, since the result is used directly as an index.
        const int pick = Random::Range(0, static_cast<int>(candidates.size()));
        const glm::vec3 at = candidates[pick]->GetTransform().Position();
        candidates.erase(candidates.begin() + pick);
        SpawnMob(at, CalculateRotation(at), *prefab, dungeon, power);
        ++placed;
    }
    if (placed < mobs.size())
        Log::Warning("SpawnManager: the ", arenaKind, " '", dungeon->GetGameObject()->Name(), "' (", dungeon->DungeonNo,
                     ") has ", placed, " spawn points for ", mobs.size(), " enemies; the rest are left out");
    MobCountChanged.Raise(static_cast<int>(ActiveMobList.size()));
}

BaseMobController* SpawnManager::SpawnMob(const glm::vec3& position, const glm::quat& rotation, GameObject& prefab,
                                          BaseDungeon* dungeon, float power) {
    // Checked on the template, before anything is taken from the pool that would have to be given
    // back.
    if (!prefab.GetComponent<BaseMobController>()) {
        Log::Error("SpawnManager: the template '", prefab.Name(), "' holds no enemy");
        return nullptr;
    }
    Transform* container = Container();
    GameObject* instance = ObjectPool::Current().Spawn(prefab, container);
    float scale =
        _levelController && _levelController->CurrentEpisode ? _levelController->CurrentEpisode->WorldSize : 1;
    if (_creativeController) _creativeController->MultipyMobScale(scale);
    Transform& transform = instance->GetTransform();
    // A pooled instance may still carry its last use, so scale, rotation and position are written
    // on every spawn.
    transform.SetLocalScale(glm::vec3(scale));
    transform.SetRotation(rotation);
    transform.SetLocalPosition(position);
    instance->SetName("Mob-" + prefab.Name());

    BaseMobController* mob = instance->GetComponent<BaseMobController>();
    mob->SetDungeon(dungeon);
    const int episodeNo = _levelController ? _levelController->EpisodeNo : 1;
    const int dungeonNo = _currentDungeon ? _currentDungeon->DungeonNo : 0;
    // Power scales health and damage but not defence. Damage also takes a factor of one half:
    // power 1 gives half the table's attack, power 2 all of it.
    mob->PlayerInfo.MaxHealth = EconomyUtil::GetMobHealth(episodeNo, dungeonNo) * power;
    mob->PlayerInfo.HitDamage = power * 0.5f * EconomyUtil::GetMobAttack(episodeNo, dungeonNo);
    mob->PlayerInfo.Defence = EconomyUtil::GetMobDefence(episodeNo, dungeonNo);
    mob->PlayerInfo.SpawnPoint = position;
    mob->SetPlayerColor(CharacterType::Enemy, Gravity());
    if (PlayerController* hero = InstantiatedPlayer.Get()) mob->TargetInfo.SetTarget(hero->GetGameObject());
    mob->MePlayerController = InstantiatedPlayer;
    // Comes after stats, dungeon, target and hero are filled in, so whatever it reads belongs to
    // this spawn and not to the instance's previous one.
    mob->PlayerSpawned();

    // Stored beside the enemy so StopListening can find it. Left in place, it would make a reused
    // instance report its next death twice.
    _mobDeaths.emplace_back(ObjectRef<BasePlayerController>(mob),
                            mob->PlayerDead.Subscribe([this](BasePlayerController* dead, BasePlayerController* killer) {
                                OnPlayerDead(dead, killer);
                            }));
    ActiveMobList.emplace_back(mob);
    return mob;
}

// Clears the arena without counting deaths: MobsCleared is raised, but no dungeon is ended and no
// gold collected.
void SpawnManager::DespawnMobs() {
    for (auto it = ActiveMobList.rbegin(); it != ActiveMobList.rend(); ++it) {
        BasePlayerController* mob = it->Get();
        if (!mob) continue;
        // Must come before the instance goes back, so nothing it does in the pool can reach
        // OnPlayerDead.
        StopListening(mob);
        ObjectPool::Current().Despawn(mob->GetGameObject());
    }
    ActiveMobList.clear();
    _mobDeaths.clear();
    MobsCleared.Raise();
}

// ---- gold ----------------------------------------------------------------------

void SpawnManager::SpawnGolds(int amount, int spawnCount, int totalExperience, const glm::vec3& mobPosition,
                              const glm::quat& mobRotation) {
    // Also protects the division by spawnCount below.
    if (spawnCount <= 0) return;
    GameObject* prefab = GoldPrefab ? GoldPrefab.Get() : Resources::Get().Load(kDefaultGoldPrefab);
    if (!prefab || !prefab->GetComponent<tavrill::Gold>()) {
        Log::Error("SpawnManager: no gold template with a Gold component; set GoldPrefab");
        return;
    }
    const float worldSize =
        _levelController && _levelController->CurrentEpisode ? _levelController->CurrentEpisode->WorldSize : 1.0f;
    Transform* container = _levelController && _levelController->GameplayContainer
                               ? &_levelController->GameplayContainer->GetTransform()
                               : nullptr;
    const float radius = PlanetRadius(mobPosition);
    const glm::vec3 mobUp = mobRotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::quat rotation = GoldRotation(mobPosition, mobRotation);
    for (int i = 0; i < spawnCount; ++i) {
        // Two random factors are multiplied, so pieces land within 5 units of the enemy and gather
        // toward it.
        const glm::vec3 offset = Random::InsideUnitSphere() * Random::Range(0.0f, 5.0f);
        // Projects the scattered point back onto the sphere around the world origin, then lifts it
        // by half the world size along the enemy's up. With radius 19.5 and size 1 that is 0.5
        // above the ground.
        const glm::vec3 direction = Math::NormalizedOrZero(mobPosition + offset);
        const glm::vec3 position = direction * radius + mobUp * worldSize * 0.5f;
        tavrill::Gold* gold =
            ObjectPool::Current().Spawn(*prefab->GetComponent<tavrill::Gold>(), position, rotation, container);
        gold->GetTransform().SetLocalScale(glm::vec3(worldSize));
        // Each piece carries the full amount, while the experience is divided and its remainder
        // dropped: 10 over 3 pieces gives 3 each.
        gold->GoldAmount = amount;
        gold->Experience = totalExperience / spawnCount;
        GoldList.emplace_back(gold);
    }
}

// The level object's sphere, else the episode's ground sphere; a level with
// neither keeps the pickups at the enemy's height.
float SpawnManager::PlanetRadius(const glm::vec3& fallbackPoint) const {
    // Only the container's first child is looked at, so the level object has to stay ahead of
    // anything spawned into the same container.
    GameObject* container = _levelController ? _levelController->GameplayContainer.Get() : nullptr;
    Transform* level = container && !container->GetTransform().Children().empty()
                           ? container->GetTransform().Children().front()
                           : nullptr;
    SphereCollider* sphere = level ? level->GetGameObject()->GetComponent<SphereCollider>() : nullptr;
    if (!sphere && _levelController && _levelController->CurrentEpisode)
        sphere = _levelController->CurrentEpisode->EpisodeCollider.Get();
    // Uses the x scale alone, which assumes a uniformly scaled sphere: radius 0.5 at scale 39
    // gives 19.5.
    if (sphere) return sphere->Radius() * sphere->GetTransform().LossyScale().x;
    return glm::length(fallbackPoint);
}

// Upright on the enemy's right axis, facing from the enemy toward the hero.
glm::quat SpawnManager::GoldRotation(const glm::vec3& mobPosition, const glm::quat& mobRotation) const {
    const glm::vec3 right = mobRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    // Without a hero the two points coincide, v becomes zero, and the facing rests on the enemy's
    // own direction from the origin.
    const glm::vec3 heroPosition = InstantiatedPlayer ? InstantiatedPlayer->GetTransform().Position() : mobPosition;
    const glm::vec3 v = Math::NormalizedOrZero(heroPosition - mobPosition);
    const glm::vec3 w = Math::NormalizedOrZero(v + mobPosition);
    // Removes the part along right, leaving a forward at a right angle to the axis used as up.
    const glm::vec3 forward = Math::NormalizedOrZero(w - right * glm::dot(w, right));
    return Math::LookRotation(forward, right);
}

void SpawnManager::DespawnGolds() {
    for (auto* list : {&GoldList, &_flyingGoldList}) {
        // The list is emptied before the first Despawn, so anything that call sets off cannot
        // change the list being walked. The clear is needed because a moved-from vector has no
        // guaranteed content.
        auto golds = std::move(*list);
        list->clear();
        for (auto it = golds.rbegin(); it != golds.rend(); ++it)
            if (tavrill::Gold* gold = it->Get()) ObjectPool::Current().Despawn(gold->GetGameObject());
    }
}

// Returns at once; the gold starts moving only after the routine's wait.
void SpawnManager::CollectGolds() { StartRoutine(GoldEarnRoutine()); }

Routine SpawnManager::GoldEarnRoutine() {
    co_await WaitForSeconds{_wfsGoldEarn};
    // The list is read after the wait, so pieces dropped in the meantime fly too.
    for (ObjectRef<tavrill::Gold>& ref : GoldList)
        if (tavrill::Gold* gold = ref.Get()) {
            gold->GoToPlayer();
            // Moved to the second list so that OnGoldEarned still recognises the piece and
            // DespawnGolds can still return it.
            _flyingGoldList.push_back(ref);
        }
    GoldList.clear();
}

void SpawnManager::OnGoldEarned(tavrill::Gold* gold) {
    // Only a pickup this spawner still holds is credited, so a piece pays once
    // per drop, and never after it was returned to the pool.
    const auto held = [gold](const ObjectRef<tavrill::Gold>& g) { return g == gold; };
    // Both lists are searched before the check, so no entry for the piece remains in either.
    const bool lying = std::erase_if(GoldList, held) > 0;
    const bool flying = std::erase_if(_flyingGoldList, held) > 0;
    if (!gold || !(lying || flying)) return;
    // Copied now because the piece goes back to the pool before GoldEarned is raised with this
    // number.
    const int goldAmount = gold->GoldAmount;
    PlayerController* hero = InstantiatedPlayer.Get();
    // The episode's tally grows even when there is no hero to credit.
    if (_levelController && _levelController->CurrentEpisode)
        _levelController->CurrentEpisode->EarnedGold += goldAmount;
    if (hero) {
        hero->PlayerInfo.Gold += goldAmount;
        if (_userController) _userController->SetGold(hero->PlayerInfo.Gold);
    }
    ObjectPool::Current().Despawn(gold->GetGameObject());
    // Raised last, so listeners see the totals updated and the piece already gone from the lists.
    GoldEarned.Raise(goldAmount);
    PlayerController::ResourceChanged.Raise();
}

void SpawnManager::OnLandUnlocked(Land* land) { _lastLand.Reset(land); }

}  // namespace tavrill

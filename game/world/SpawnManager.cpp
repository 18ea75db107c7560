#include "game/world/SpawnManager.h"

#include <glm/geometric.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/math/MathUtil.h"
#include "engine/pool/ObjectPool.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/economy/EconomyUtil.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/progress/UserController.h"
#include "game/world/BaseDungeon.h"
#include "game/world/BaseEpisode.h"
#include "game/world/GravityAttractor.h"
#include "game/world/Land.h"

namespace tavrill {

void SpawnManager::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _audioController = registry->AudioController;
        _userController = registry->UserController;
        _prefabManager = registry->PrefabManager;
    }
    _subscriptions.push_back(Land::LandUnlocked.Subscribe([this](Land* land) { OnLandUnlocked(land); }));
}

void SpawnManager::OnDestroy() {
    _subscriptions.clear();
    _mobDeaths.clear();
    _heroDead.Reset();
}

void SpawnManager::Init() {
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _creativeController = registry->CreativeController;
    if (GameController* game = GameController::Instance.Get()) _levelController = game->LevelController();
}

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
    InstantiatedPlayer = hero->GetComponent<PlayerController>();
    InstantiatedPlayer->InitPlayer(position, scale);
    return InstantiatedPlayer.Get();
}

glm::quat SpawnManager::CalculateRotation(const glm::vec3& position) const {
    const glm::vec3 up = Math::NormalizedOrZero(position);
    const glm::vec3 r = Math::NormalizedOrZero(glm::vec3(1.0f) + GetTransform().Position());
    const glm::vec3 forward = Math::NormalizedOrZero(r - up * glm::dot(r, up));
    return Math::LookRotation(forward, up);
}

void SpawnManager::OnPlayerDead(BasePlayerController* deadPlayer, BasePlayerController* /*killedBy*/) {
    if (!deadPlayer) return;
    if (deadPlayer->PlayerInfo.CharacterType == CharacterType::Me) {
        // The pickups live in the pool; the gold pickups arrive with the dungeons.
        GoldList.clear();
        PlayerDead.Raise();
        return;
    }
    OnMobDead(deadPlayer);
}

// Only the death that empties the list ends the dungeon: a death told twice,
// or of an enemy the list no longer holds, must not finish the arena again.
void SpawnManager::OnMobDead(BasePlayerController* mob) {
    StopListening(mob);
    const std::size_t before = ActiveMobList.size();
    std::erase_if(ActiveMobList, [mob](const ObjectRef<BasePlayerController>& living) {
        return !living || living == mob;  // an enemy destroyed without dying leaves an empty entry
    });
    const bool lastOneDied = before > 0 && ActiveMobList.empty();
    MobCountChanged.Raise(static_cast<int>(ActiveMobList.size()));
    if (!lastOneDied) return;
    MobsCleared.Raise();
    BaseDungeon* dungeon = _currentDungeon.Get();
    if (dungeon && dungeon->EndDungeon()) _currentDungeon.Reset();
}

void SpawnManager::StopListening(BasePlayerController* mob) {
    std::erase_if(_mobDeaths, [mob](const auto& entry) { return !entry.first || entry.first == mob; });
}

Transform* SpawnManager::Container() const {
    if (_levelController && _levelController->GameplayContainer)
        return &_levelController->GameplayContainer->GetTransform();
    return nullptr;
}

void SpawnManager::SpawnMobs(BaseDungeon* dungeon) {
    _currentDungeon.Reset(dungeon);
    ActiveMobList.clear();
    if (dungeon)
        for (const MobInfo& info : dungeon->MobInfos) {
            if (!info.Prefab || !info.SpawnPoint) {
                Log::Warning("SpawnManager: dungeon ", dungeon->DungeonNo, " names an enemy without template or point");
                continue;
            }
            const glm::vec3 at = info.SpawnPoint->GetTransform().Position();
            SpawnMob(at, CalculateRotation(at), *info.Prefab, dungeon, info.Power);
        }
    MobCountChanged.Raise(static_cast<int>(ActiveMobList.size()));
}

BaseMobController* SpawnManager::SpawnMob(const glm::vec3& position, const glm::quat& rotation, GameObject& prefab,
                                          BaseDungeon* dungeon, float power) {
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
    transform.SetLocalScale(glm::vec3(scale));
    transform.SetRotation(rotation);
    transform.SetLocalPosition(position);
    instance->SetName("Mob-" + prefab.Name());

    BaseMobController* mob = instance->GetComponent<BaseMobController>();
    mob->SetDungeon(dungeon);
    const int episodeNo = _levelController ? _levelController->EpisodeNo : 1;
    const int dungeonNo = _currentDungeon ? _currentDungeon->DungeonNo : 0;
    mob->PlayerInfo.MaxHealth = EconomyUtil::GetMobHealth(episodeNo, dungeonNo) * power;
    mob->PlayerInfo.HitDamage = power * 0.5f * EconomyUtil::GetMobAttack(episodeNo, dungeonNo);
    mob->PlayerInfo.Defence = EconomyUtil::GetMobDefence(episodeNo, dungeonNo);
    mob->PlayerInfo.SpawnPoint = position;
    mob->SetPlayerColor(CharacterType::Enemy, Gravity());
    if (PlayerController* hero = InstantiatedPlayer.Get()) mob->TargetInfo.SetTarget(hero->GetGameObject());
    mob->MePlayerController = InstantiatedPlayer;
    mob->PlayerSpawned();

    _mobDeaths.emplace_back(ObjectRef<BasePlayerController>(mob),
                            mob->PlayerDead.Subscribe([this](BasePlayerController* dead, BasePlayerController* killer) {
                                OnPlayerDead(dead, killer);
                            }));
    ActiveMobList.emplace_back(mob);
    return mob;
}

void SpawnManager::DespawnMobs() {
    for (auto it = ActiveMobList.rbegin(); it != ActiveMobList.rend(); ++it) {
        BasePlayerController* mob = it->Get();
        if (!mob) continue;
        StopListening(mob);
        ObjectPool::Current().Despawn(mob->GetGameObject());
    }
    ActiveMobList.clear();
    _mobDeaths.clear();
    MobsCleared.Raise();
}

void SpawnManager::OnGoldEarned(tavrill::Gold* gold, int goldAmount) {
    PlayerController* hero = InstantiatedPlayer.Get();
    if (_levelController && _levelController->CurrentEpisode)
        _levelController->CurrentEpisode->EarnedGold += goldAmount;
    if (hero) {
        hero->PlayerInfo.Gold += goldAmount;
        if (_userController) _userController->SetGold(hero->PlayerInfo.Gold);
    }
    std::erase_if(GoldList, [gold](const ObjectRef<tavrill::Gold>& g) { return !g || g == gold; });
    GoldEarned.Raise(goldAmount);
    PlayerController::ResourceChanged.Raise();
}

void SpawnManager::OnLandUnlocked(Land* land) { _lastLand.Reset(land); }

}  // namespace tavrill

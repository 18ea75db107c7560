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
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/progress/UserController.h"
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
    std::erase_if(ActiveMobList, [deadPlayer](const ObjectRef<BasePlayerController>& mob) {
        return !mob || mob == deadPlayer;  // an enemy destroyed without dying leaves an empty entry
    });
    MobCountChanged.Raise(static_cast<int>(ActiveMobList.size()));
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

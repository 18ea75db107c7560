/*
 * Runs a planet level from state changes and a timer. Awake collects the managers and subscribes;
 * LoadData restores unlocked lands and payments; Init chooses where the hero is spawned. While the
 * game is Playing, PanelRoutine compares the hero's position with buildings and unlock events and
 * opens or hides their panels, and Update separately tries to save the position about every ten
 * seconds. ShowLands switches the scene for gold dungeons and sets the flag that blocks those
 * saves. Distances are compared squared, so the limits are squares too.
 */
#include "game/world/Episode.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/economy/BaseBuilding.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/PrefabManager.h"
#include "game/progress/EpisodesData.h"
#include "game/progress/UserController.h"
#include "game/world/BaseDungeon.h"
#include "game/world/CreativeDungeon.h"
#include "game/world/CreativeUnlockDungeon.h"
#include "game/world/DungeonGold.h"
#include "game/world/FreeGround.h"
#include "game/world/Land.h"
#include "game/world/SeaSurface.h"
#include "game/world/SpawnManager.h"
#include "game/world/TeleportGateGold.h"
#include "game/world/UnlockEvent.h"

namespace tavrill {

namespace {
constexpr float kLandTweenSeconds = 0.25f;
constexpr float kColourTweenSeconds = 0.5f;
constexpr int kRewardedLandIndex = 5;

float SqrDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

void Episode::Awake() {
    BaseEpisode::Awake();
    // The sea may not have its material yet; ShowLands fetches it again when this leaves it null.
    if (Sea && !SeaMaterial) SeaMaterial = Sea->GetMaterial();
    if (SeaMaterial) SeaMaterial->SetColor(SeaMaterialDefaultColor);
    GameController* game = GameController::Instance.Get();
    if (game && game->CameraController()) game->CameraController()->ChangeSkyboxColor(true, glm::vec4(0.0f));
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _prefabManager = registry->PrefabManager;
        _creativeController = registry->CreativeController;
        _userController = registry->UserController;
    }
    if (game) {
        _levelController = game->LevelController();
        _spawnManager = game->SpawnManager();
    }
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState s, int level) { OnStateChanged(s, level); }));
    _subscriptions.push_back(CreativeUnlockDungeon::DungeonCompleted.Subscribe(
        [this](CreativeUnlockDungeon* d) { OnCreativeDungeonCompleted(d); }));
    _subscriptions.push_back(
        CreativeDungeon::DungeonCompleted.Subscribe([this](CreativeDungeon* d) { OnCreativeDungeonCompleted(d); }));
    _subscriptions.push_back(
        TeleportGateGold::ShowLands.Subscribe([this](DungeonGold* gold, bool show) { ShowLands(gold, show); }));
    _subscriptions.push_back(Land::LandUnlocked.Subscribe([this](Land* land) { OnLandUnlocked(land); }));
    _allDungeonsList = Dungeons;
    // LoadData adds to this list, so it has to run after Awake or the restored lands would be
    // lost.
    _unlockedLands.clear();
    _isInGoldDungeon = false;
    _wfs = 0.3f;
    _lastSaveTime = Time::Now();
}

void Episode::Init() {
    // The zero vector stands for no saved position, so a missing user controller leads to the
    // default spawn points below.
    glm::vec3 position = _userController ? _userController->GetLastLandPosition() : glm::vec3(0.0f);
    // A saved spot can lie inside a building or a solid prop (saved before it stood there, or by an older
    // version): the hero starts on the nearest free ground beside it instead.
    if (position != glm::vec3(0.0f)) position = FreeGround().Nearest(position);
    // The first land's spawn point is preferred, then the first dungeon's, then the top of the
    // planet. Only entry 0 of each list is tried.
    if (position == glm::vec3(0.0f)) {
        if (!Lands.empty() && Lands[0] && Lands[0]->SpawnPoint)
            position = Lands[0]->SpawnPoint->GetTransform().Position();
        else if (!Dungeons.empty() && Dungeons[0] && Dungeons[0]->PlayerSpawnPoint)
            position = Dungeons[0]->PlayerSpawnPoint->GetTransform().Position();
        else
            position = FallbackSpawnPosition();
    }
    // Awake finds no spawner when the GameController did not exist yet, so it is looked up once
    // more.
    if (!_spawnManager)
        if (GameController* game = GameController::Instance.Get()) _spawnManager = game->SpawnManager();
    if (_spawnManager) _spawnManager->SpawnPlayer(position, WorldSize);
}

// A level without any spawn point puts the hero on top of its planet, not
// inside it at the centre.
glm::vec3 Episode::FallbackSpawnPosition() const {
    Log::Error("Player spawn position is not set");
    const SphereCollider* ground = EpisodeCollider.Get();
    if (!ground) return GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // The collider's radius is in local units: 0.5 at scale 80 is 40 in the world, and the hero
    // starts half a unit above that. Only the x scale is read, so the sphere must be scaled
    // evenly.
    const float radius = ground->Radius() * ground->GetTransform().LossyScale().x;
    return ground->GetTransform().Position() + glm::vec3(0.0f, radius + 0.5f, 0.0f);
}

void Episode::OnCreativeDungeonCompleted(BaseDungeon* dungeon) {
    auto it = std::find(_allDungeonsList.begin(), _allDungeonsList.end(), dungeon);
    // A dungeon that is not in the list, or was already removed, is ignored, so a repeated
    // completion does not raise EpisodeFinished again.
    if (it == _allDungeonsList.end()) return;
    _allDungeonsList.erase(it);
    if (_allDungeonsList.empty()) EpisodeFinished.Raise(EpisodeNo);
}

void Episode::LoadData(EpisodeData& data) {
    for (int landNo : data.UnlockedLands) {
        Land* land = GetLand(landNo);
        if (!land) continue;
        land->ShowUnlockable(false);
        // Added directly so that ShowLands also scales lands restored from the save.
        _unlockedLands.push_back(land);
    }
    for (const UnlockEventData& saved : data.UnlockEvents) {
        UnlockEvent* unlockEvent = GetUnlockEvent(saved.Id);
        if (!unlockEvent) continue;
        // Payments are in place before LoadUnlockEvent runs, as it is passed only the unlocked
        // flag.
        unlockEvent->PaidCost.Gold = saved.PaidGold;
        unlockEvent->PaidCost.Wood = saved.PaidWood;
        unlockEvent->PaidCost.Stone = saved.PaidStone;
        unlockEvent->PaidCost.Key = saved.PaidKey;
        unlockEvent->Unlocked = saved.Unlocked;
        unlockEvent->LoadUnlockEvent(saved.Unlocked);
    }
}

bool Episode::IsRewardedEnabled() const {
    // The size test comes first because index 5 exists only with six or more lands.
    return Lands.size() > kRewardedLandIndex && Lands[kRewardedLandIndex] && Lands[kRewardedLandIndex]->IsUnlocked;
}

Land* Episode::GetLand(int landNo) const {
    for (const ObjectRef<Land>& land : Lands)
        if (land && land->LandNo == landNo) return land.Get();
    return nullptr;
}

UnlockEvent* Episode::GetUnlockEvent(int id) const {
    for (const ObjectRef<UnlockEvent>& e : UnlockEvents)
        if (e && e->Id == id) return e.Get();
    return nullptr;
}

void Episode::OnLandUnlocked(Land* land) {
    // The episode's own lands only: another level's land is none of its business.
    if (land && std::find(Lands.begin(), Lands.end(), land) != Lands.end()) _unlockedLands.push_back(land);
}

void Episode::OnStateChanged(GameState state, int) {
    if (state == GameState::Playing) {
        _isPlaying = true;
        StartRoutine(PanelRoutine());
    } else if (state == GameState::Paused || state == GameState::Win || state == GameState::Fail) {
        _isPlaying = false;
    }
}

PlayerController* Episode::Hero() const {
    if (_spawnManager) return _spawnManager->InstantiatedPlayer.Get();
    GameController* game = GameController::Instance.Get();
    return game && game->SpawnManager() ? game->SpawnManager()->InstantiatedPlayer.Get() : nullptr;
}

Routine Episode::PanelRoutine() {
    while (_isPlaying) {
        // The hero is looked up anew in each pass, so no pointer is held across the wait, during
        // which the hero could be destroyed.
        if (PlayerController* hero = Hero()) {
            glm::vec3 heroPosition = hero->GetTransform().Position();
            BuildingStep(heroPosition);
            UnlockEventStep(heroPosition);
        }
        co_await WaitForSeconds{_wfs};
    }
    // Reached up to about 0.3 seconds after play stops, since the flag is read only between waits;
    // a panel still open is closed here.
    if (_shownBuilding) _shownBuilding->Hide();
    _shownBuilding = nullptr;
}

void Episode::BuildingStep(const glm::vec3& heroPosition) {
    BaseBuilding* nearest = nullptr;
    // Starting at the limit makes one comparison do both jobs: only buildings closer than about
    // 5.5 units (the root of 30) qualify, and each hit tightens the bound. With buildings at 5 and
    // 4 units, 25 is taken first and then replaced by 16.
    float nearestSqr = kBuildingPanelSqrDistance;
    for (const ObjectRef<BaseBuilding>& building : Buildings) {
        if (!building || !building->GetGameObject()->ActiveInHierarchy()) continue;
        float d = SqrDistance(building->GetTransform().Position(), heroPosition);
        if (d < nearestSqr) {
            nearestSqr = d;
            nearest = building.Get();
        }
    }
    // Show and Hide are called only when the nearest building changes, not on every pass.
    if (nearest == _shownBuilding) return;
    if (_shownBuilding) _shownBuilding->Hide();
    _shownBuilding = nearest;
    if (_shownBuilding) _shownBuilding->Show();
}

void Episode::UnlockEventStep(const glm::vec3& heroPosition) {
    for (const ObjectRef<UnlockEvent>& e : UnlockEvents) {
        if (!e || !e->GetGameObject()->ActiveInHierarchy()) continue;
        // The limit of 60 is about 7.7 units: at 8 units the square is 64 and the panel hides,
        // unless KeepCostShown is set. Such an event goes to the second branch at any distance.
        if (SqrDistance(e->GetTransform().Position(), heroPosition) >= kUnlockPanelSqrDistance && !e->KeepCostShown)
            e->Hide();
        else if (e->RendererObject && e->RendererObject->ActiveSelf())
            e->ShowOnlyUI();
    }
}

void Episode::Update() {
    if (Time::Now() - _lastSaveTime <= kPositionSaveSeconds) return;
    // Reset before the attempt, so a refused save waits another full interval rather than retrying
    // each frame.
    _lastSaveTime = Time::Now();
    Log::Info("Save Episode User Position");
    SaveHeroPosition();
}

bool Episode::IsNearAnyGate(const glm::vec3& heroPosition) const {
    for (const ObjectRef<GameObject>& gate : TeleportGates)
        if (gate && SqrDistance(gate->GetTransform().Position(), heroPosition) < kGateSqrDistance) return true;
    for (const ObjectRef<TeleportGateGold>& gate : GoldTeleportGates)
        if (gate && SqrDistance(gate->GetTransform().Position(), heroPosition) < kGateSqrDistance) return true;
    return false;
}

void Episode::SaveHeroPosition() {
    PlayerController* hero = Hero();
    if (!hero || !_userController) return;
    glm::vec3 position = hero->GetTransform().Position();
    // In these cases the last stored position stays in force. Init would otherwise bring the hero
    // back beside a gate, into the arena or into the water.
    if (IsNearAnyGate(position) || _isInGoldDungeon || hero->IsSwimming) {
        Log::Info("Player position is not saved");
        return;
    }
    _userController->SetLastLandPosition(position);
    Log::Info("Player position saved");
}

void Episode::ShowLands(DungeonGold* goldDungeon, bool show) {
    _isInGoldDungeon = !show;
    // Only unlocked lands are scaled; a locked one must not grow to full size when the hero leaves
    // the dungeon.
    for (const ObjectRef<Land>& land : _unlockedLands)
        if (land) Tween::Scale(land->GetTransform(), show ? _oneVector : _zeroVector, kLandTweenSeconds);
    const int enteredNo = goldDungeon ? goldDungeon->DungeonNo : -1;
    for (const ObjectRef<TeleportGateGold>& gate : GoldTeleportGates) {
        if (!gate) continue;
        // The entered dungeon's own gate stays active: entering number 2 hides gates linked to
        // other numbers or to none, and leaving brings all of them back.
        const bool otherDungeon = !gate->DungeonGold || gate->DungeonGold->DungeonNo != enteredNo;
        if (show)
            gate->GetGameObject()->SetActive(true);
        else if (otherDungeon)
            gate->GetGameObject()->SetActive(false);
    }
    const glm::vec4 skyColor = goldDungeon ? goldDungeon->DungeonGoldSkyBoxColor : glm::vec4(0.0f);
    // The sea makes its material when it wakes, which may be after the episode did.
    if (!SeaMaterial && Sea) SeaMaterial = Sea->GetMaterial();
    if (SeaMaterial) {
        MaterialPtr sea = SeaMaterial;
        const glm::vec4 target = show || !goldDungeon ? SeaMaterialDefaultColor : goldDungeon->DungeonGoldSeaColor;
        Tween::To<glm::vec4>(
            this, [sea] { return sea->GetColor(); }, [sea](const glm::vec4& c) { sea->SetColor(c); }, target,
            kColourTweenSeconds);
    }
    GameController* game = GameController::Instance.Get();
    if (game && game->CameraController()) game->CameraController()->ChangeSkyboxColor(show, skyColor);
}

}  // namespace tavrill

#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Material.h"
#include "game/world/BaseEpisode.h"

namespace tavrill {

class BaseBuilding;
class BaseDungeon;
class CreativeController;
class DungeonGold;
class TeleportGateGold;
class GameObject;
class Land;
class LevelController;
class PlayerController;
class PrefabManager;
class SeaSurface;
class SpawnManager;
class UnlockEvent;

// A planet level: owns its lands, unlock events, buildings and gates, restores
// their saved state, places the hero, opens the panels of what the hero is
// near, and keeps the hero's position saved.
class Episode : public BaseEpisode {
public:
    static inline Event<int> EpisodeFinished;

    std::vector<ObjectRef<BaseDungeon>> Dungeons;
    std::vector<ObjectRef<Land>> Lands;  // index 0 is the starting land; index 5 enables rewarded offers
    std::vector<ObjectRef<BaseBuilding>> Buildings;
    std::vector<ObjectRef<UnlockEvent>> UnlockEvents;
    ObjectRef<PlayerController> InstantiatedPlayer;  // not read: the spawner's hero is used
    std::vector<ObjectRef<GameObject>> TeleportGates;
    std::vector<ObjectRef<TeleportGateGold>> GoldTeleportGates;
    ObjectRef<SeaSurface> Sea;  // owns the sea material
    MaterialPtr SeaMaterial;
    glm::vec4 SeaMaterialDefaultColor{0.16f, 0.45f, 0.78f, 1.0f};

    void Awake() override;
    void Update() override;
    void Init() override;
    tavrill::EpisodeType SetEpisodeType() override { return tavrill::EpisodeType::Normal; }
    void LoadData(EpisodeData& data) override;

    bool IsRewardedEnabled() const;
    Land* GetLand(int landNo) const;
    UnlockEvent* GetUnlockEvent(int id) const;

    // Switches the planet's look when the hero enters (show false) or leaves (show true) a gold dungeon.
    void ShowLands(DungeonGold* goldDungeon, bool show);
    bool IsInGoldDungeon() const { return _isInGoldDungeon; }

    BaseBuilding* ShownBuilding() const { return _shownBuilding.Get(); }
    const std::vector<ObjectRef<Land>>& UnlockedLands() const { return _unlockedLands; }
    bool IsPlaying() const { return _isPlaying; }

    static constexpr float kBuildingPanelSqrDistance = 30.0f;
    static constexpr float kUnlockPanelSqrDistance = 60.0f;
    static constexpr float kGateSqrDistance = 40.0f;
    static constexpr float kPositionSaveSeconds = 10.0f;

private:
    void OnStateChanged(GameState state, int level);
    void OnLandUnlocked(Land* land);
    void OnCreativeDungeonCompleted(BaseDungeon* dungeon);
    glm::vec3 FallbackSpawnPosition() const;
    Routine PanelRoutine();
    void BuildingStep(const glm::vec3& heroPosition);
    void UnlockEventStep(const glm::vec3& heroPosition);
    void SaveHeroPosition();
    bool IsNearAnyGate(const glm::vec3& heroPosition) const;
    PlayerController* Hero() const;

    std::vector<ObjectRef<BaseDungeon>> _allDungeonsList;
    bool _isPlaying = false;
    float _wfs = 0.3f;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    ObjectRef<tavrill::PrefabManager> _prefabManager;
    ObjectRef<tavrill::LevelController> _levelController;
    ObjectRef<tavrill::CreativeController> _creativeController;
    ObjectRef<BaseBuilding> _shownBuilding;
    double _lastSaveTime = 0.0;
    bool _isInGoldDungeon = false;
    std::vector<ObjectRef<Land>> _unlockedLands;
    glm::vec3 _zeroVector{0.0f};
    glm::vec3 _oneVector{1.0f};
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

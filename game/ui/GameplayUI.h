#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class AudioController;
class BasePlayerController;
class Button;
class CameraController;
class Canvas;
class CanvasGroup;
class CreativeController;
class DungeonGold;
class GameObject;
class Image;
class PlayerController;
class PopupController;
class RectTransform;
class SpawnManager;
class Text;
class UserController;
class VirtualJoystick;

// The play scene's screen overlay: the hero's gold, wood and stone counters,
// the dungeon panels, the joystick's images, the pause and skill buttons, and
// the short popups over gathered resources and gained skills. It owns no
// rules: it listens to the gameplay's class-wide events and redraws.
class GameplayUI : public Component {
public:
    // Shape shared with the pages that stop the game; the HUD itself never raises it.
    static inline Event<bool> PauseLevel;

    static constexpr float kResourcesPanelHeight = 223.7859f;
    static constexpr float kDungeonPanelHeight = 87.6f;

    ObjectRef<tavrill::Canvas> Canvas;
    ObjectRef<RectTransform> ResourcesPanel;
    ObjectRef<RectTransform> DungeonResourcesPanel;
    ObjectRef<RectTransform> DungeonKeyPanel;
    ObjectRef<RectTransform> DungeonGoldResourcePanel;
    ObjectRef<Text> GoldDungeonText;
    ObjectRef<Text> KeyDungeonText;
    ObjectRef<Text> GoldDungeonGoldText;
    ObjectRef<CanvasGroup> DungeonMobCountCanvasGroup;
    ObjectRef<Text> DungeonMobCountText;
    ObjectRef<Text> DungeonWaveInfoText;
    ObjectRef<Text> GoldText;
    ObjectRef<Text> WoodText;
    ObjectRef<Text> StoneText;
    ObjectRef<Image> GoldImage;
    ObjectRef<Image> WoodImage;
    ObjectRef<Image> StoneImage;
    ObjectRef<RectTransform> KeyRectTransform;
    ObjectRef<Text> KeyText;
    ObjectRef<tavrill::CameraController> CameraController;
    ObjectRef<tavrill::SpawnManager> SpawnManager;
    ObjectRef<GameObject> WoodUIPrefab;
    ObjectRef<GameObject> StoneUIPrefab;
    ObjectRef<GameObject> GoldUIPrefab;
    ObjectRef<GameObject> SkillLevelUIPrefab;
    ObjectRef<GameObject> DamageIndicatorPrefab;
    ObjectRef<Button> SettingsButton;
    ObjectRef<Button> PlayerSkillLevelButton;
    ObjectRef<Image> JoystickBackground;
    ObjectRef<Image> JoystickHandle;
    ObjectRef<VirtualJoystick> Joystick;  // the spawner's when unset

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Buttons of the scene.
    void OnPauseClicked();
    void OnPlayerSkillButtonClicked();
    // Level-load layout; run when the state becomes Loaded.
    void Init();

    // Event handlers, public so the publishers' layers and tests can drive them.
    void OnWoodGethered(PlayerController* player, const glm::vec3& hitPoint, int woodAmount);
    void OnStoneGethered(PlayerController* player, const glm::vec3& hitPoint, int stoneAmount);
    void OnGoldGethered(PlayerController* player, const glm::vec3& hitPoint, int goldAmount);
    void OnWoodConsumed();
    void OnStoneConsumed();
    void OnGoldConsumed();
    void OnResourcesUpdated();
    void OnSkillGained(OfferType offerType, int skillLevel);
    void OnGoldEarned(int amount);
    void OnMobCountChanged(int mobCount);
    void OnStateChanged(GameState state, int level);
    // The dungeon panels: enemy counter, wave caption and the gold dungeon's counter.
    void OnDungeonStarted(int dungeonEpisodeNo, int dungeonNo);
    void OnDungeonFinished(int dungeonEpisodeNo, int dungeonNo);
    void OnDungeonWaveStarted(int episodeNo, int dungeonNo, int waveNo, int waveCount, float waveTotalTime);
    void OnDungeonWaveFinished(int episodeNo, int dungeonNo);
    void OnDungeonGoldEvent(DungeonGold* dungeonGold, bool start);
    void OnDungeonGoldWaveStart(int waveIndex);
    void OnDungeonGoldWaveEnd(int waveIndex);

    PlayerController* Player() const;
    // Popups are taken from the pool under this object.
    int ActivePopupCount() const { return _activePopups; }

private:
    // How far a rising popup starting at `start` must move so its path stays clear of the building panels.
    glm::vec2 RiseClearOfPanels(RectTransform& popup, const glm::vec2& start, float rise) const;
    enum class Counter { Wood, Stone, Gold };
    void SubscribeToGameplay();
    void SubscribeToDungeons();
    void FadeMobCount(float to);
    void ShowMobCount();
    void ShowWaveCaption(const std::string* caption);
    void ShowGatherPopup(Counter counter, const glm::vec3& hitPoint, int amount);
    // A damage number over a character that was hit.
    void OnPlayerAttacked(BasePlayerController* player, float damage);
    Text* CounterText(Counter counter) const;
    int CounterAmount(Counter counter) const;
    void RedrawCounter(Counter counter);
    void RedrawAllCounters();
    void HandleUIKey();
    void FollowJoystick();
    Routine HideCanvasAfter(float delay);
    void ShowCanvas(bool shown);
    float CanvasScale() const;
    float ScreenHeight() const;

    glm::vec3 _woodTextScale{1.0f};
    glm::vec3 _stoneTextScale{1.0f};
    glm::vec3 _goldTextScale{1.0f};
    ObjectRef<PlayerController> _playerController;
    bool _isInDungeon = false;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::PopupController> _popupController;
    ObjectRef<tavrill::AudioController> _audioController;
    ObjectRef<tavrill::CreativeController> _creativeController;
    int _activePopups = 0;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

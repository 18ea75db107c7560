#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class AudioController;
class Button;
class CameraController;
class Canvas;
class CanvasGroup;
class CreativeController;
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

    tavrill::Canvas* Canvas = nullptr;
    RectTransform* ResourcesPanel = nullptr;
    RectTransform* DungeonResourcesPanel = nullptr;
    RectTransform* DungeonKeyPanel = nullptr;
    RectTransform* DungeonGoldResourcePanel = nullptr;
    Text* GoldDungeonText = nullptr;
    Text* KeyDungeonText = nullptr;
    Text* GoldDungeonGoldText = nullptr;
    CanvasGroup* DungeonMobCountCanvasGroup = nullptr;
    Text* DungeonMobCountText = nullptr;
    Text* DungeonWaveInfoText = nullptr;
    Text* GoldText = nullptr;
    Text* WoodText = nullptr;
    Text* StoneText = nullptr;
    Image* GoldImage = nullptr;
    Image* WoodImage = nullptr;
    Image* StoneImage = nullptr;
    RectTransform* KeyRectTransform = nullptr;
    Text* KeyText = nullptr;
    tavrill::CameraController* CameraController = nullptr;
    tavrill::SpawnManager* SpawnManager = nullptr;
    GameObject* WoodUIPrefab = nullptr;
    GameObject* StoneUIPrefab = nullptr;
    GameObject* GoldUIPrefab = nullptr;
    GameObject* SkillLevelUIPrefab = nullptr;
    GameObject* DamageIndicatorPrefab = nullptr;
    Button* SettingsButton = nullptr;
    Button* PlayerSkillLevelButton = nullptr;
    Image* JoystickBackground = nullptr;
    Image* JoystickHandle = nullptr;
    VirtualJoystick* Joystick = nullptr;  // the spawner's when unset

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

    PlayerController* Player() const;
    // Popups are taken from the pool under this object.
    int ActivePopupCount() const { return _activePopups; }

private:
    enum class Counter { Wood, Stone, Gold };
    void SubscribeToGameplay();
    void ShowGatherPopup(Counter counter, const glm::vec3& hitPoint, int amount);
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
    PlayerController* _playerController = nullptr;
    bool _isInDungeon = false;
    tavrill::UserController* _userController = nullptr;
    tavrill::PopupController* _popupController = nullptr;
    tavrill::AudioController* _audioController = nullptr;
    tavrill::CreativeController* _creativeController = nullptr;
    int _activePopups = 0;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

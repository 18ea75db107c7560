#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class PopupController;
class RectTransform;
class SpawnManager;
class Text;
class UserController;

// Where a gold dungeon stood when it last started or ended: the wave reached
// and the gold it paid out.
struct DungeonGoldProgress {
    int CurrentWaveIndex = 0;
    int TotalEarnedGold = 0;
};

// The page shown when a level ends: its title, the gold earned and a button
// that plays on. A first win of a dungeon episode records its key.
class EndGamePage : public Component {
public:
    static constexpr float kDelay = 2.0f;
    static constexpr float kFadeTime = 0.25f;
    // Raised with each level result the page sends to analytics (level id, success).
    static inline Event<int, bool> LevelResultReported;

    ObjectRef<tavrill::Canvas> Canvas;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<Text> TxtTitle;
    ObjectRef<Text> TxtGold;
    ObjectRef<Text> TxtKey;
    ObjectRef<Image> KeyImage;
    ObjectRef<GameObject> GoldParent;
    ObjectRef<GameObject> KeyParent;
    ObjectRef<Button> ReplayButton;
    ObjectRef<Text> ReplayButtonText;

    void Start() override;
    void OnDestroy() override;

    void OnStateChanged(GameState state, int level);
    // A gold dungeon started (show) or ended.
    void OnDungeonGoldEvent(const DungeonGoldProgress& dungeonGold, bool show);
    void ShowEndGamePage(bool won);
    void OnReplayClick();
    bool IsShown() const { return _isShown; }
    bool Won() const { return _won; }

private:
    Routine ShowAfter(float delay, bool won, bool askRating);
    void ShowRateUsPopup(std::function<void()> onComplete);
    void SaveWin();
    void SendLevelEvent(int level, bool success);
    void Hide();

    bool _isInGoldDungeon = false;
    bool _hasLastDungeonGold = false;
    DungeonGoldProgress _lastDungeonGold;
    bool _isShown = false;
    bool _won = false;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::PopupController> _popupController;
    ObjectRef<tavrill::SpawnManager> _spawnManager;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

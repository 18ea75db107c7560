/*
 * Declares a component that turns point and level events into the width of one rectangle. Its
 * private state combines the measured frame size, a running interpolation and flags that decide
 * whether Update may write the width. Listeners interested in the delayed level-up subscribe to
 * the static event, which all instances share.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class CanvasGroup;
class PlayerController;
class RectTransform;
class Text;

// The HUD's experience bar: fills smoothly as points arrive, plays a short
// level-up sequence and, half a second after a level-up, passes it on to the
// power-up page.
class ExperienceBarUI : public Component {
public:
    static inline Event<PlayerController*, int, int, int> PlayerLevelUp;  // (hero, level, point, maxLevelPoint)
    // Total taken off the frame's width and height, so 3 units remain on each side.
    static constexpr float kFrameInset = 6.0f;
    // Longer than the level-up tweens, which add up to 0.4 seconds.
    static constexpr float kLevelUpDelay = 0.5f;

    ObjectRef<Text> LevelText;
    ObjectRef<RectTransform> FillRectTransform;
    ObjectRef<RectTransform> FillParentRectTransform;
    // The type is qualified because the member has the same name and hides it inside the class.
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Init();

    void OnPlayerGainedPoint(PlayerController* player, int level, int point, int maxLevelPoint);
    void OnPlayerLevelUp(PlayerController* player, int level, int point, int maxLevelPoint);
    void OnPlayerLevelReset(PlayerController* player, int level, int point, int maxLevelPoint);
    void OnDungeonGoldEvent(bool start);

    bool IsInitialized() const { return _isInitialized; }
    bool ShowsPowerUpUI() const { return _showPowerUpUI; }
    bool IsLevelUpSequencePlaying() const { return _isLevelUpSequencePlaying; }
    float FillWidth() const;
    float MaxFillSize() const { return _maxFillSize; }

private:
    void SetFillWidth(float width);
    Routine RaiseLevelUpLater(ObjectRef<PlayerController> player, int level, int point, int maxLevelPoint);

    int _point = 0;
    int _maxLevelPoint = 5;
    float _maxFillSize = 0.0f;
    float _fillImageSizeDeltaY = 0.0f;
    float _currentSize = 0.0f;
    // Progress from _currentSize to the target, where 1 means arrived.
    float _lerpT = 0.0f;
    float _lerpSpeed = 0.0f;
    bool _isAnimationFinished = true;
    bool _isLevelUpSequencePlaying = false;
    bool _isInitialized = false;
    bool _showPowerUpUI = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

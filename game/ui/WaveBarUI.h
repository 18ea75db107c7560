#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class CanvasGroup;
class RectTransform;
class Text;

// The wave-timer bar of wave arenas: its fill grows with the time the
// running wave has taken towards the moment the next wave comes.
class WaveBarUI : public Component {
public:
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<Text> LevelText;
    ObjectRef<RectTransform> FillRectTransform;
    ObjectRef<RectTransform> FillParentRectTransform;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    float FillWidth() const;
    float MaxFillSize() const { return _maxFillSize; }

private:
    void OnStateChanged(GameState state);
    void OnWaveStarted(int waveNo, float totalWaveTime);
    void OnWaveTimeElapsed(float currentTime);
    void SetFillWidth(float width);
    float TargetWidth() const;

    float _waveTime = 0.0f;
    float _currentSize = 0.0f;
    float _maxLevelTime = 1.0f;
    float _maxFillSize = 0.0f;
    float _fillImageSizeDeltaY = 0.0f;
    bool _isInitialized = false;
    float _lerpT = 0.0f;
    bool _isAnimationFinished = true;
    float _lerpSpeed = 0.0f;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

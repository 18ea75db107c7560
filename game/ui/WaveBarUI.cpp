/*
 * Drives a wave timer bar from game events. A wave start shows the bar and stores the wave's total
 * time; each elapsed-time report then sets a new target width, and Update glides the fill towards
 * it. The width limits are measured once, when play first begins.
 */
#include "game/ui/WaveBarUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/creative/CreativeController.h"
#include "game/flow/GameController.h"
#include "game/world/DungeonWave.h"

namespace tavrill {

namespace {
constexpr float kFrameInset = 6.0f;  // the frame's border around the fill
}

void WaveBarUI::Awake() {
    _waveTime = 0.0f;
    if (FillParentRectTransform) _fillImageSizeDeltaY = FillParentRectTransform->Size().y - kFrameInset;
    CreativeController* creative = CreativeController::Instance.Get();
    GetGameObject()->SetActive(!creative || creative->ShowLevelProgressbar());
    // Subscribed even when the object was just hidden above.
    _subscriptions.push_back(
        GameController::StateChanged.Subscribe([this](GameState state, int) { OnStateChanged(state); }));
    _subscriptions.push_back(DungeonWave::DungeonWaveStarted.Subscribe(
        [this](int, int, int wave, int, float time) { OnWaveStarted(wave, time); }));
    _subscriptions.push_back(DungeonWave::DungeonWaveFinished.Subscribe([this](int, int) {
        if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
    }));
    _subscriptions.push_back(
        DungeonWave::DungeonWaveTimeElapsed.Subscribe([this](float current, float) { OnWaveTimeElapsed(current); }));
}

void WaveBarUI::OnDestroy() { _subscriptions.clear(); }

void WaveBarUI::OnStateChanged(GameState state) {
    // Runs for the first Playing state only; pausing and resuming must not empty the bar.
    if (state != GameState::Playing || _isInitialized) return;
    _isAnimationFinished = true;
    _lerpT = 0.0f;
    _isInitialized = true;
    if (!FillParentRectTransform || !FillRectTransform) return;
    // Half the inset is left on each side: a 206 by 30 parent gives a fill at most 200 wide and 24
    // high, anchored at (3, -15).
    _maxFillSize = FillParentRectTransform->Size().x - kFrameInset;
    FillRectTransform->SetSize({0.0f, _fillImageSizeDeltaY});
    FillRectTransform->SetAnchoredPosition({kFrameInset * 0.5f, -0.5f * _fillImageSizeDeltaY - kFrameInset * 0.5f});
}

void WaveBarUI::OnWaveStarted(int waveNo, float totalWaveTime) {
    if (CanvasGroup) CanvasGroup->SetAlpha(1.0f);
    // Waves are counted from zero, so wave 0 reads "Wave 1".
    if (LevelText) LevelText->SetContent("Wave " + std::to_string(waveNo + 1));
    _maxLevelTime = totalWaveTime;
}

float WaveBarUI::TargetWidth() const {
    // A total of zero or less counts as full, which also avoids dividing by zero. Otherwise 15 of
    // 60 seconds on a 200 wide bar gives 50.
    if (_maxLevelTime <= 0.0f) return _maxFillSize;
    return std::min(_maxFillSize, _waveTime * _maxFillSize / _maxLevelTime);
}

void WaveBarUI::OnWaveTimeElapsed(float currentTime) {
    // The gap between reports sets the glide's rate: reports one second apart give 1, a glide of
    // one second. It has to be taken before _waveTime is overwritten.
    _lerpSpeed = currentTime - _waveTime;
    _waveTime = currentTime;
    // The glide starts from the width on screen, so this is read before SetFillWidth changes it.
    _currentSize = FillWidth();
    _isAnimationFinished = false;
    _lerpT = 0.0f;
    SetFillWidth(TargetWidth());
}

void WaveBarUI::Update() {
    if (_isAnimationFinished) return;
    SetFillWidth(_currentSize + (TargetWidth() - _currentSize) * std::clamp(_lerpT, 0.0f, 1.0f));
    _lerpT += Time::DeltaTime() * _lerpSpeed;
    if (std::abs(_lerpT - 1.0f) < 1e-3f || _lerpT > 1.0f) _isAnimationFinished = true;
}

float WaveBarUI::FillWidth() const { return FillRectTransform ? FillRectTransform->Size().x : 0.0f; }

void WaveBarUI::SetFillWidth(float width) {
    if (FillRectTransform) FillRectTransform->SetSize({width, FillRectTransform->Size().y});
}

}  // namespace tavrill

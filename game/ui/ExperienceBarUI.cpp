/*
 * Drives the width of a fill rectangle from the player's point and level events. Awake subscribes
 * and measures the frame's height; the first Playing state then runs Init, which measures the
 * width and decides visibility. A point gain only records a start width and a speed, and Update
 * moves the bar towards its target frame by frame. A level-up raises a flag that keeps Update from
 * writing the width while the tween sequence uses it, and starts a delayed routine that raises
 * this class's own PlayerLevelUp event.
 */
#include "game/ui/ExperienceBarUI.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/ui/UiTweens.h"
#include "game/world/BaseEpisode.h"
#include "game/world/DungeonEpisode.h"

namespace tavrill {

namespace {

Tween FillTo(RectTransform* fill, const glm::vec2& size, float duration) {
    return Tween::To<glm::vec2>(
               fill, [fill] { return fill->SizeDelta(); }, [fill](const glm::vec2& s) { fill->SetSizeDelta(s); }, size,
               duration)
        .SetEase(Ease::Linear);
}

// Levels count from zero, so level 0 reads "LEVEL 1", the same text Init starts with.
std::string LevelCaption(int level) { return "LEVEL " + std::to_string(level + 1); }

}  // namespace

void ExperienceBarUI::Awake() {
    using P = PlayerController;
    auto& s = _subscriptions;
    s.push_back(
        P::PlayerGainedPoint.Subscribe([this](P* p, int l, int pt, int m) { OnPlayerGainedPoint(p, l, pt, m); }));
    s.push_back(P::PlayerLevelUp.Subscribe([this](P* p, int l, int pt, int m) { OnPlayerLevelUp(p, l, pt, m); }));
    s.push_back(P::PlayerLevelReset.Subscribe([this](P* p, int l, int pt, int m) { OnPlayerLevelReset(p, l, pt, m); }));
    s.push_back(DungeonEpisode::DungeonEpisodeStarted.Subscribe([this](int) { _showPowerUpUI = true; }));
    s.push_back(DungeonEpisode::DungeonEpisodeFinished.Subscribe([this](int) {
        Log::Info("Dungeon Episode Finished");
        _showPowerUpUI = false;
    }));
    // The flag check lets only the first Playing state run Init, so a later return to Playing does
    // not empty the bar.
    s.push_back(GameController::StateChanged.Subscribe([this](GameState state, int) {
        if (state == GameState::Playing && !_isInitialized) Init();
    }));
    _point = 0;
    _maxLevelPoint = 5;
    // A frame 36 high gives a fill 30 high. Init and SetFillWidth reuse this height, so it must be
    // measured before either runs.
    if (FillParentRectTransform) _fillImageSizeDeltaY = FillParentRectTransform->Size().y - kFrameInset;
}

void ExperienceBarUI::OnDestroy() { _subscriptions.clear(); }

float ExperienceBarUI::FillWidth() const { return FillRectTransform ? FillRectTransform->SizeDelta().x : 0.0f; }

void ExperienceBarUI::SetFillWidth(float width) {
    if (FillRectTransform) FillRectTransform->SetSizeDelta({width, _fillImageSizeDeltaY});
}

void ExperienceBarUI::Init() {
    _isAnimationFinished = true;
    _showPowerUpUI = true;
    _lerpT = 0.0f;
    _isInitialized = true;
    if (LevelText) LevelText->SetContent("LEVEL 1");
    if (FillParentRectTransform) _maxFillSize = FillParentRectTransform->Size().x - kFrameInset;
    if (RectTransform* fill = FillRectTransform.Get()) {
        fill->SetSizeDelta({0.0f, _fillImageSizeDeltaY});
        // Half the inset falls on each side: a fill 30 high is placed at x 3 and y -18.
        fill->SetAnchoredPosition({kFrameInset / 2.0f, -0.5f * _fillImageSizeDeltaY - kFrameInset / 2.0f});
    }
    bool shown = true;
    if (CreativeController* creative = CreativeController::Instance.Get()) shown = creative->ShowLevelProgressbar();
    GameController* game = GameController::Instance.Get();
    LevelController* level = game ? game->LevelController() : nullptr;
    BaseEpisode* episode = level ? level->CurrentEpisode.Get() : nullptr;
    // Having no current episode counts as a normal planet, which keeps the bar invisible.
    const bool normalPlanet = !episode || episode->EpisodeType == EpisodeType::Normal;
    if (CanvasGroup) CanvasGroup->SetAlpha(shown && !normalPlanet ? 1.0f : 0.0f);
}

void ExperienceBarUI::OnPlayerGainedPoint(PlayerController*, int, int point, int) {
    // The speed equals the points gained: a gain of one takes a second to animate, a gain of two
    // takes half a second.
    _lerpSpeed = static_cast<float>(point - _point);
    _point = point;
    // Starting from the width now on screen lets a gain that arrives during an animation continue
    // without a jump.
    _currentSize = FillWidth();
    _isAnimationFinished = false;
    _lerpT = 0.0f;
}

void ExperienceBarUI::Update() {
    if (_isLevelUpSequencePlaying || _isAnimationFinished) return;
    // With a full width of 200 and 2 of 5 points the target is 80. A maximum of zero gives an
    // empty bar instead of a division by zero.
    const float target = _maxLevelPoint > 0 ? _maxFillSize * static_cast<float>(_point) / _maxLevelPoint : 0.0f;
    SetFillWidth(Math::Lerp(_currentSize, target, _lerpT));
    _lerpT += Time::DeltaTime() * _lerpSpeed;
    // The width above used the progress before this step, so the exact target is written once the
    // end is reached.
    if (std::abs(_lerpT - 1.0f) < 1e-3f || _lerpT >= 1.0f) {
        SetFillWidth(target);
        _isAnimationFinished = true;
    }
}

void ExperienceBarUI::OnPlayerLevelUp(PlayerController* player, int level, int point, int maxLevelPoint) {
    Log::Info("OnPlayerLevelUp", level);
    _maxLevelPoint = maxLevelPoint;
    _point = point;
    _isLevelUpSequencePlaying = true;
    RectTransform* fill = FillRectTransform.Get();
    if (!fill) return;
    Sequence sequence = Sequence::Create();
    sequence.SetTarget(this);
    sequence.Append(FillTo(fill, {_maxFillSize, _fillImageSizeDeltaY}, 0.2f));
    if (!_showPowerUpUI) return;
    // The zero duration empties the bar in one step, so the caption changes between the full bar
    // and the leftover points.
    sequence.Append(FillTo(fill, {0.0f, _fillImageSizeDeltaY}, 0.0f));
    sequence.AppendCallback([this, level] {
        if (LevelText) LevelText->SetContent(LevelCaption(level));
    });
    // With a full width of 200, 2 points out of 8 give 50.
    const float leftover = maxLevelPoint > 0 ? _maxFillSize * static_cast<float>(point) / maxLevelPoint : 0.0f;
    sequence.Append(FillTo(fill, {leftover, _fillImageSizeDeltaY}, 0.2f));
    sequence.OnComplete([this] {
        _isLevelUpSequencePlaying = false;
        _currentSize = 0.0f;
        SetFillWidth(0.0f);
    });
    StartRoutine(RaiseLevelUpLater(player, level, point, maxLevelPoint));
}

// Arguments are taken by value because they must outlast the wait. The player is held as an
// ObjectRef and resolved only when the event is raised.
Routine ExperienceBarUI::RaiseLevelUpLater(ObjectRef<PlayerController> player, int level, int point,
                                           int maxLevelPoint) {
    co_await WaitForSeconds{kLevelUpDelay};
    PlayerLevelUp.Raise(player.Get(), level, point, maxLevelPoint);
}

void ExperienceBarUI::OnPlayerLevelReset(PlayerController*, int level, int point, int) {
    _lerpSpeed = 0.0f;
    _point = point;
    _currentSize = 0.0f;
    SetFillWidth(0.0f);
    if (LevelText) LevelText->SetContent(LevelCaption(level));
}

void ExperienceBarUI::OnDungeonGoldEvent(bool start) {
    if (CanvasGroup) FadeGroup(CanvasGroup.Get(), start ? 1.0f : 0.0f, 0.25f).SetTarget(this);
}

}  // namespace tavrill

/*
 * Opens, places and closes a panel that hangs over a building, and runs the rewarded ad behind its
 * button. SetBuilding fixes which building is followed and wires that button. OpenUI lets the
 * derived class choose a reward, then shows the canvas and starts the growing tween; LateUpdate
 * keeps both halves in place until CloseUI. The two ad handlers share one flag, which decides
 * whether the derived PayReward runs.
 */
#include "game/ui/BuildingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/CameraController.h"
#include "game/creative/CreativeController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/world/Episode.h"

namespace tavrill {

namespace {

// With no creative controller, or an inactive one, building panels work normally. OpenUI and
// CloseUI both return early on this, before changing any state.
bool BuildingUiSwitchedOff() {
    CreativeController* creative = CreativeController::Instance.Get();
    return creative && creative->IsActive && !creative->EnableBuildingUI;
}

void SetScale(GameObject* half, float scale) {
    if (half) half->GetTransform().SetLocalScale(glm::vec3(scale));
}

// The half must not be null, so callers test it first. OutBack overshoots the target a little
// before settling, which gives the growing half its bounce.
Tween ScaleHalf(GameObject* half, float to) {
    return Tween::Scale(half->GetTransform(), to, BuildingPanel::kShowHideDuration).SetEase(Ease::OutBack);
}

AdvertisementController* Ads() {
    ControllerManager* registry = ControllerManager::Instance.Get();
    return registry ? registry->AdvertisementController.Get() : nullptr;
}

}  // namespace

// Starts fully hidden: canvas off, alpha 0 and both halves at scale 0. The bottom half is also
// inactive until HandleRewardedEnabled finds an ad to offer.
void BuildingPanel::Awake() {
    if (Canvas) Canvas->SetEnabled(false);
    if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
    SetScale(CanvasContentTop.Get(), 0.0f);
    SetScale(CanvasContentBottom.Get(), 0.0f);
    if (CanvasContentBottom) CanvasContentBottom->SetActive(false);
    _isRewardedVideoWatched = false;
}

void BuildingPanel::Start() {
    if (GameController* game = GameController::Instance.Get()) _cameraController = game->CameraController();
}

// Has to run before Forward, which reads _building. Calling it again replaces the building, the
// offer type and the button's subscription.
void BuildingPanel::SetBuilding(Transform* buildingTransform, OfferType offerType) {
    _building = buildingTransform ? buildingTransform->GetGameObject() : nullptr;
    _offerType = offerType;
    _rewardedClicked =
        RewardedButton ? RewardedButton->OnClick.Subscribe([this] { OnRewardedButtonClicked(); }) : Subscription{};
}

void BuildingPanel::OpenUI() {
    if (BuildingUiSwitchedOff()) return;
    Log::Info("Opening UI");
    DetermineReward();
    _isOpen = true;
    // Growth starts from zero even if an earlier closing was cut short with a half still partly
    // visible.
    SetScale(CanvasContentTop.Get(), 0.0f);
    SetScale(CanvasContentBottom.Get(), 0.0f);
    if (Canvas) Canvas->SetEnabled(true);
    if (CanvasGroup) CanvasGroup->SetBlocksRaycasts(true);
    HandleRewardedEnabled();
    // Places the halves now, so the first visible frame does not depend on LateUpdate having run.
    FollowBuilding();
    // A closing sequence may still be running; left alive, its final callback would switch off the
    // canvas that was just enabled.
    _showHideSequence.Kill();
    Sequence sequence = Sequence::Create();
    if (CanvasContentTop) sequence.Join(ScaleHalf(CanvasContentTop.Get(), 1.0f));
    if (CanvasContentBottom) sequence.Join(ScaleHalf(CanvasContentBottom.Get(), 1.0f));
    if (tavrill::CanvasGroup* group = CanvasGroup.Get())
        sequence.Join(Tween::Fade(
            group, [group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, 1.0f,
            kShowHideDuration));
    sequence.SetTarget(this);
    _showHideSequence = sequence;
}

void BuildingPanel::CloseUI() {
    if (BuildingUiSwitchedOff()) return;
    // The rewarded half vanishes at once, while the top half shrinks over the 0.5 s.
    SetScale(CanvasContentBottom.Get(), 0.0f);
    // From here LateUpdate no longer moves the panel, so it fades out where it last stood.
    _isOpen = false;
    _showHideSequence.Kill();
    Sequence sequence = Sequence::Create();
    if (CanvasContentTop) sequence.Join(ScaleHalf(CanvasContentTop.Get(), 0.0f));
    if (CanvasContentBottom) sequence.Join(ScaleHalf(CanvasContentBottom.Get(), 0.0f));
    if (tavrill::CanvasGroup* group = CanvasGroup.Get())
        sequence.Join(Tween::Fade(
            group, [group] { return group->Alpha(); }, [group](const float& a) { group->SetAlpha(a); }, 0.0f,
            kShowHideDuration));
    // Runs after the joined tweens, so the canvas stays enabled until the fade has finished.
    sequence.AppendCallback([this] {
        if (Canvas) Canvas->SetEnabled(false);
        if (CanvasGroup) CanvasGroup->SetBlocksRaycasts(false);
    });
    sequence.SetTarget(this);
    _showHideSequence = sequence;
}

bool BuildingPanel::IsRewardedEnabled() const {
    GameController* game = GameController::Instance.Get();
    LevelController* level = game ? game->LevelController() : nullptr;
    // The cast gives null for a level that is not an Episode, and then no rewarded button is
    // offered.
    auto* episode = level ? dynamic_cast<Episode*>(level->CurrentEpisode.Get()) : nullptr;
    AdvertisementController* ads = Ads();
    return episode && episode->IsRewardedEnabled() && ads && ads->IsRewardedVideoLoaded();
}

void BuildingPanel::PlayRewardedVideo(AdvertisementController::RewardedType rewardedType) {
    AdvertisementController* ads = Ads();
    if (!ads || !ads->IsRewardedVideoLoaded()) return;
    // Cleared so that a reward left from an earlier ad cannot count for this one.
    _isRewardedVideoWatched = false;
    _adRewarded = ads->OnRewardedAdRewarded.Subscribe([this] {
        _adRewarded = {};
        _isRewardedVideoWatched = true;
    });
    _adClosed = ads->OnRewardedAdClosed.Subscribe([this] {
        _adClosed = {};
        _adRewarded = {};
        // The ad just shown may have been the only one loaded, so the button's half is shown or
        // hidden afresh before the payout.
        HandleRewardedEnabled();
        if (_isRewardedVideoWatched) PayReward();
        _isRewardedVideoWatched = false;
    });
    // Both handlers are in place before the ad is requested, so even an event raised during this
    // call reaches the panel.
    ads->ShowRewardedVideo(rewardedType);
}

void BuildingPanel::HandleRewardedEnabled() {
    const bool isRewardedEnabled = IsRewardedEnabled();
    if (CanvasContentBottom) CanvasContentBottom->SetActive(isRewardedEnabled);
    // A diagnostic, not a fault: warnings reach standard error in every run.
    Log::Info("isRewardedEnabled : ", isRewardedEnabled ? "True" : "False");
}

// Falls back to the panel's own position when it has no building.
glm::vec3 BuildingPanel::FollowedPosition() const {
    return _building ? _building->GetTransform().Position() : GetTransform().Position();
}

void BuildingPanel::LateUpdate() {
    if (_isOpen) FollowBuilding();
}

void BuildingPanel::FollowBuilding() {
    if (!_building || !_cameraController) return;
    const glm::vec3 screen = _cameraController->WorldToScreenPoint(_building->GetTransform().Position());
    auto place = [&](RectTransform* half, float dy) {
        if (!half) return;
        // Setting the projected position first gives a fresh base each frame. Without it the
        // offset below would add up, moving the top half another 250 units every frame.
        half->SetScreenPosition(glm::vec2(screen));
        half->SetAnchoredPosition(half->AnchoredPosition() + glm::vec2(0.0f, dy));
    };
    place(CanvasContentTopRectTransform.Get(), kTopOffset);
    place(CanvasContentBottomRectTransform.Get(), -kBottomOffset);
}

}  // namespace tavrill

/*
 * Shows the banked gold and runs the claim: a press checks the minimum, subscribes to the ad's
 * events and shows the ad. The reward event only sets a flag; the gold moves when the ad closes,
 * and then the popup closes too. The ad subscriptions double as state, since a connected _closed
 * means an ad is under way.
 */
#include "game/ui/PiggyBankPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdvertisementController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/ui/PopupController.h"
#include "game/ui/UiButtons.h"
#include "game/ui/UiTweens.h"

namespace tavrill {

void PiggyBankPopup::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _advertisementController = registry->AdvertisementController;
    }
    OnClick(_subscriptions, ClaimButton, [this] { OnClaimButtonClicked(); });
    OnClick(_subscriptions, CloseButton, [this] { OnCloseButtonClicked(); });
    if (AdvertisementController* ads = _advertisementController.Get())
        _loaded = ads->OnRewardedAdLoaded.Subscribe([this] { OnRewardedAdLoaded(); });
    // Drawn after the controllers are fetched, as both the gold and the claim button's state come
    // from them.
    Draw();
}

void PiggyBankPopup::OnDestroy() {
    _loaded.Reset();
    _rewarded.Reset();
    _closed.Reset();
    _subscriptions.clear();
}

void PiggyBankPopup::Draw() {
    if (ButtonAdContainer) ButtonAdContainer->SetActive(true);
    if (ClaimButtonText) ClaimButtonText->SetContent("CLAIM");
    if (ClaimButton)
        ClaimButton->SetInteractable(_advertisementController && _advertisementController->IsRewardedVideoLoaded());
    if (GoldText) GoldText->SetContent(std::to_string(_userController ? _userController->GetPiggyBankGold() : 0));
}

void PiggyBankPopup::Init(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    // Drawn again because the gold or the ad's readiness may have changed since Awake.
    Draw();
    if (Image* fill = GoldFillImage.Get()) {
        fill->SetFillAmount(0.0f);
        // The cast keeps this from being an integer division, which would give 0 for a part-filled
        // bank. A bank of 450 fills the image to 0.75.
        const float target = static_cast<float>(_userController ? _userController->GetPiggyBankGold() : 0) / kCapacity;
        Tween::To<float>(
            fill, [fill] { return fill->FillAmount(); }, [fill](const float& v) { fill->SetFillAmount(v); }, target,
            1.0f)
            .SetEase(Ease::OutBounce)
            .SetDelay(0.2f);
    }
}

void PiggyBankPopup::ShowWarning() {
    if (!_warningText || !_warningTextRectTransform) return;
    Text* text = _warningText.Get();
    RectTransform* rect = _warningTextRectTransform.Get();
    // Tweens still running from an earlier press are stopped, or two would write the same alpha
    // and position at once.
    Tween::Kill(text);
    Tween::Kill(rect);
    glm::vec4 color = text->Color();
    color.a = 1.0f;
    text->SetColor(color);
    Tween::To<float>(
        text, [text] { return text->Color().a; },
        [text](const float& a) {
            glm::vec4 c = text->Color();
            c.a = a;
            text->SetColor(c);
        },
        0.0f, 1.0f);
    // The callback runs a second later, so it holds a reference it can check rather than the bare
    // pointer.
    ObjectRef<RectTransform> rectRef(rect);
    MoveY(rect, -47.0f, 1.0f).OnComplete([rectRef] {
        if (RectTransform* r = rectRef.Get()) r->SetAnchoredPosition({0.0f, -82.0f});
    });
}

void PiggyBankPopup::OnClaimButtonClicked() {
    const int bank = _userController ? _userController->GetPiggyBankGold() : 0;
    // A bank of 299 only shows the warning; 300 goes on to the ad.
    if (bank < kClaimMinimum) {
        ShowWarning();
        return;
    }
    AdvertisementController* ads = _advertisementController.Get();
    if (!ads || !ads->IsRewardedVideoLoaded()) return;
    if (ClaimButton) ClaimButton->SetInteractable(false);
    // Cleared for each showing, so a reward from an earlier ad can't pay for this one.
    _isRewardedVideoWatched = false;
    // Both subscriptions are made before the ad is shown, so an event raised during that call is
    // not missed.
    _closed = ads->OnRewardedAdClosed.Subscribe([this] { OnRewardedAdClosed(); });
    _rewarded = ads->OnRewardedAdRewarded.Subscribe([this] { OnRewardedAdRewarded(); });
    ads->ShowRewardedVideo(AdvertisementController::RewardedType::PiggyBank);
}

void PiggyBankPopup::OnRewardedAdLoaded() {
    // While an ad is under way the button stays off, even if the next one finishes loading.
    if (ClaimButton && !_closed.IsConnected()) ClaimButton->SetInteractable(true);
}

void PiggyBankPopup::OnRewardedAdRewarded() {
    _isRewardedVideoWatched = true;
    _rewarded.Reset();
}

void PiggyBankPopup::OnRewardedAdClosed() {
    _closed.Reset();
    _rewarded.Reset();
    if (!_isRewardedVideoWatched) {
        // Closed without a reward: nothing is paid, and drawing again turns the button back on if
        // another ad is ready.
        Draw();
        return;
    }
    UserController* user = _userController.Get();
    // Read once before the bank is emptied, so the event and the purse get the same amount. A bank
    // of 450 and a purse of 100 end as 0 and 550.
    const int amount = user ? user->GetPiggyBankGold() : 0;
    CollectCoin.Raise(amount);
    if (user) {
        user->SetGold(user->GetGold() + amount);
        user->SetPiggyBankGold(0);
    }
    OnCloseButtonClicked();
}

void PiggyBankPopup::OnCloseButtonClicked() {
    // A press while the popup is hiding returns here, so _onComplete is not called again.
    if (IsHiding()) return;
    if (PopupController* popups = Popups()) popups->CloseActivePopup(true);
    if (_onComplete) _onComplete();
}

}  // namespace tavrill

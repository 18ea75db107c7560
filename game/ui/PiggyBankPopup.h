/*
 * Declares the popup that pays out the piggy bank for a rewarded ad, with its limits and the event
 * that reports the payout.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/Popup.h"

namespace tavrill {

class AdvertisementController;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class UserController;

// Shows the piggy bank's gold and, from 300 on, empties it into the purse for
// a watched rewarded ad.
class PiggyBankPopup : public Popup {
public:
    // The gold at which the fill image is full; it sets the scale of the image and does not limit
    // the payout.
    static constexpr int kCapacity = 600;
    static constexpr int kClaimMinimum = 300;
    // Raised with the amount paid out, just before the purse and the bank are changed.
    static inline Event<int> CollectCoin;

    ObjectRef<Text> GoldText;
    ObjectRef<Image> GoldFillImage;
    ObjectRef<Button> ClaimButton;
    ObjectRef<Text> ClaimButtonText;
    ObjectRef<GameObject> ButtonAdContainer;
    ObjectRef<Button> CloseButton;
    ObjectRef<Text> _warningText;
    ObjectRef<RectTransform> _warningTextRectTransform;

    void Awake() override;
    void OnDestroy() override;
    void Init(std::function<void()> onComplete);
    void OnClaimButtonClicked();
    void OnCloseButtonClicked();

private:
    void Draw();
    void ShowWarning();
    void OnRewardedAdLoaded();
    void OnRewardedAdRewarded();
    void OnRewardedAdClosed();

    std::function<void()> _onComplete;
    // Set by the reward event and read when the ad closes, which decides whether to pay.
    bool _isRewardedVideoWatched = false;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::AdvertisementController> _advertisementController;
    std::vector<Subscription> _subscriptions;
    // _loaded lasts from Awake to OnDestroy; the other two are made for a single ad and dropped
    // when it ends.
    Subscription _loaded, _rewarded, _closed;
};

}  // namespace tavrill

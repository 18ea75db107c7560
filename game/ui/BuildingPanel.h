#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/ads/AdvertisementController.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

class BaseBuilding;
class Button;
class CameraController;
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;

// What the skill and conversion panels share: two halves that hang over
// their building on screen (the top one 250 units above its projection, the
// bottom one with the rewarded button 150 below) and grow in and out in 0.5 s.
class BuildingPanel : public Component {
public:
    static constexpr float kTopOffset = 250.0f;
    static constexpr float kBottomOffset = 150.0f;
    static constexpr float kShowHideDuration = 0.5f;

    ObjectRef<tavrill::Canvas> Canvas;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<GameObject> CanvasContentTop;
    ObjectRef<GameObject> CanvasContentBottom;
    ObjectRef<RectTransform> CanvasContentTopRectTransform;
    ObjectRef<RectTransform> CanvasContentBottomRectTransform;
    ObjectRef<Button> RewardedButton;  // in the bottom half

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void OpenUI();
    void CloseUI();
    bool IsOpen() const { return _isOpen; }
    // The world point the panel hangs over (its building's position).
    glm::vec3 FollowedPosition() const;

protected:
    virtual void DetermineReward() {}
    virtual void OnRewardedButtonClicked() = 0;
    // Remembers the building and sends the rewarded button's taps to this panel.
    void SetBuilding(Transform* buildingTransform, OfferType offerType);
    // The building this panel hangs over, as T (null when it is not one).
    template <class T>
    T* Building() const;
    // A tap on a button of the panel calls the building's operation.
    template <class T>
    Subscription Forward(Button* button, void (T::*operation)());
    void HandleRewardedEnabled();
    // The rewarded half shows while the episode offers ads and one is loaded.
    bool IsRewardedEnabled() const;
    // Plays a rewarded ad; PayReward runs when it closes, only if its reward came first.
    void PlayRewardedVideo(AdvertisementController::RewardedType rewardedType);
    virtual void PayReward() = 0;
    void FollowBuilding();

    bool _isOpen = false;
    ObjectRef<GameObject> _building;
    OfferType _offerType = OfferType::Power;
    bool _isRewardedVideoWatched = false;
    Tween _showHideSequence;
    ObjectRef<tavrill::CameraController> _cameraController;

    AdvertisementController::RewardedType _rewardedType = AdvertisementController::RewardedType::BuildingSkillGold;

private:
    Subscription _rewardedClicked;
    Subscription _adRewarded;
    Subscription _adClosed;
};

template <class T>
T* BuildingPanel::Building() const {
    return _building ? _building->GetComponent<T>() : nullptr;
}

template <class T>
Subscription BuildingPanel::Forward(Button* button, void (T::*operation)()) {
    T* building = Building<T>();
    if (!button || !building) return {};
    // The panel lives under its building, so the building outlives the subscription.
    return button->OnClick.Subscribe([building, operation] { (building->*operation)(); });
}

}  // namespace tavrill

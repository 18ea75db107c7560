#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameEnums.h"

namespace tavrill {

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

    tavrill::Canvas* Canvas = nullptr;
    tavrill::CanvasGroup* CanvasGroup = nullptr;
    GameObject* CanvasContentTop = nullptr;
    GameObject* CanvasContentBottom = nullptr;
    RectTransform* CanvasContentTopRectTransform = nullptr;
    RectTransform* CanvasContentBottomRectTransform = nullptr;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void OpenUI();
    void CloseUI();
    bool IsOpen() const { return _isOpen; }

protected:
    virtual void DetermineReward() {}
    void HandleRewardedEnabled();
    void FollowBuilding();

    bool _isOpen = false;
    Transform* _buildingTransform = nullptr;
    OfferType _offerType = OfferType::Power;
    bool _isRewardedVideoWatched = false;
    Tween _showHideSequence;
    tavrill::CameraController* _cameraController = nullptr;
};

}  // namespace tavrill

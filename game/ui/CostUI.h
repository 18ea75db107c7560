#pragma once
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "game/economy/Cost.h"

namespace tavrill {

class CameraController;
class RectTransform;
class Text;
class Transform;

// The panel over an unlock event: how much of each resource has been paid
// towards its price, as "paid/total" rows that follow the event on screen.
class CostUI : public Component {
public:
    static constexpr float kShowHideDuration = 0.25f;
    static constexpr float kRowX = 26.8f;
    static constexpr float kRowSpacing = 40.0f;
    static constexpr float kCardPadding = 24.0f;  // card height beyond its rows

    ObjectRef<Text> WoodText;
    ObjectRef<Text> StoneText;
    ObjectRef<Text> GoldText;
    ObjectRef<Text> KeyText;  // may be absent
    ObjectRef<RectTransform> WoodRectTransform;
    ObjectRef<RectTransform> StoneRectTransform;
    ObjectRef<RectTransform> GoldRectTransform;
    ObjectRef<RectTransform> KeyRectTransform;
    // The card that follows the point, grows in and out and fits its rows;
    // this object itself when absent (a panel that is not its own canvas).
    ObjectRef<RectTransform> Content;

    void Start() override;
    void LateUpdate() override;

    void Init(const Cost& paidCost, const Cost& totalCost);
    void Refresh(const Cost& paidCost, const Cost& totalCost);
    void Show(Transform* uiPositionReferance);
    void Hide(std::function<void()> callback);
    void HideWithoutAnimation();

    bool IsShowing() const { return _isShowing; }
    const std::vector<ObjectRef<RectTransform>>& VisibleRows() const { return _rectTransforms; }
    const glm::vec3& UiPosition() const { return _uiPosition; }
    // The rect that is drawn and moved: Content, or this object's own.
    RectTransform* Card() const;

private:
    void Follow();
    void FitCard();
    Transform& Animated();

    std::vector<ObjectRef<RectTransform>> _rectTransforms;
    bool _isShowing = false;
    ObjectRef<CameraController> _cameraController;
    glm::vec3 _uiPosition{0.0f};
    glm::vec3 _initialScale{1.0f};
    Tween _scaleTween;
};

}  // namespace tavrill

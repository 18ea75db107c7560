#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/ui/IconAtlas.h"
#include "game/economy/Cost.h"
#include "game/ui/BuildingPanel.h"

namespace tavrill {

class Image;
class Text;

// The panel over a skill building: its title ("Power +1"...), the price with
// each amount red while the hero lacks it, and the rewarded button.
class BuildingSkillUI : public BuildingPanel {
public:
    ObjectRef<Text> WoodText;
    ObjectRef<Text> StoneText;
    ObjectRef<Text> GoldText;
    ObjectRef<RectTransform> WoodRectTransform;
    ObjectRef<RectTransform> StoneRectTransform;
    ObjectRef<RectTransform> GoldRectTransform;
    ObjectRef<Text> TitleText;
    ObjectRef<Text> AdText;
    ObjectRef<Image> ResourceImage;
    UiIcon GoldSprite = UiIcon::Coin;
    UiIcon WoodSprite = UiIcon::Log;
    UiIcon StoneSprite = UiIcon::Stone;
    ObjectRef<GameObject> CostParent;
    ObjectRef<GameObject> WoodToGoldParent;
    ObjectRef<GameObject> StoneToGoldParent;
    ObjectRef<Button> BuyButton;  // buys the building's offer

    void Init(Transform* buildingTransform, OfferType offerType, const Cost& playerResouce, const Cost& totalCost);
    void RefreshCost(const Cost& playerResource, const Cost& totalCost);
    void OnRewardedButtonClicked() override;

    static const char* TitleFor(OfferType offerType);  // null for the conversion offers
    const std::vector<ObjectRef<RectTransform>>& VisibleRows() const { return _rectTransforms; }
    const Cost& RewardCost() const { return _rewardCost; }

protected:
    void DetermineReward() override;
    void PayReward() override;

private:
    void LayoutCostRows();

    std::vector<ObjectRef<RectTransform>> _rectTransforms;
    Subscription _buyClicked;
    glm::vec4 _whiteColor{1.0f};
    glm::vec4 _redColor{1.0f, 0.0f, 0.0f, 1.0f};
    Cost _rewardCost;
    Cost _totalCost;
};

}  // namespace tavrill

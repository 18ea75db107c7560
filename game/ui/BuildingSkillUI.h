#pragma once
#include <vector>

#include <glm/vec4.hpp>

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
    Text* WoodText = nullptr;
    Text* StoneText = nullptr;
    Text* GoldText = nullptr;
    RectTransform* WoodRectTransform = nullptr;
    RectTransform* StoneRectTransform = nullptr;
    RectTransform* GoldRectTransform = nullptr;
    Text* TitleText = nullptr;
    Text* AdText = nullptr;
    Image* ResourceImage = nullptr;
    UiIcon GoldSprite = UiIcon::Coin;
    UiIcon WoodSprite = UiIcon::Log;
    UiIcon StoneSprite = UiIcon::Stone;
    GameObject* CostParent = nullptr;
    GameObject* WoodToGoldParent = nullptr;
    GameObject* StoneToGoldParent = nullptr;
    Button* BuyButton = nullptr;  // buys the building's offer

    void Init(Transform* buildingTransform, OfferType offerType, const Cost& playerResouce, const Cost& totalCost);
    void RefreshCost(const Cost& playerResource, const Cost& totalCost);
    void OnRewardedButtonClicked() override;

    static const char* TitleFor(OfferType offerType);  // null for the conversion offers
    const std::vector<RectTransform*>& VisibleRows() const { return _rectTransforms; }
    const Cost& RewardCost() const { return _rewardCost; }

protected:
    void DetermineReward() override;

private:
    void LayoutCostRows();

    std::vector<RectTransform*> _rectTransforms;
    Subscription _buyClicked;
    glm::vec4 _whiteColor{1.0f};
    glm::vec4 _redColor{1.0f, 0.0f, 0.0f, 1.0f};
    Cost _rewardCost;
    Cost _totalCost;
};

}  // namespace tavrill

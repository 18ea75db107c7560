#pragma once
#include <glm/vec4.hpp>

#include "engine/core/ObjectRef.h"
#include "engine/ui/IconAtlas.h"
#include "game/ui/BuildingPanel.h"

namespace tavrill {

class Button;
class Image;
class Text;

// The panel over a conversion building: one or two wood-or-stone-for-gold
// offers, a looping bar while a conversion runs, and the rewarded button.
class BuildingConversionUI : public BuildingPanel {
public:
    static constexpr float kFillSizeX = 153.3f;
    static constexpr float kFillSizeY = 49.52485f;
    static constexpr float kPosX = 80.0f;
    static constexpr float kProgressLoop = 2.0f;  // seconds

    ObjectRef<GameObject> Offer1;
    ObjectRef<GameObject> Offer2;
    ObjectRef<RectTransform> Offer1RectTransform;
    ObjectRef<Button> Offer1Button;
    ObjectRef<Button> Offer2Button;
    ObjectRef<Text> Offer1InputText;
    ObjectRef<Text> Offer1OutputText;
    ObjectRef<Text> Offer2InputText;
    ObjectRef<Text> Offer2OutputText;
    ObjectRef<Image> Offer1InputImage;
    ObjectRef<Image> Offer2InputImage;
    UiIcon WoodIconSprite = UiIcon::Log;
    UiIcon StoneIconSprite = UiIcon::Stone;
    ObjectRef<GameObject> ProgressParent;
    ObjectRef<RectTransform> FillRectTransform;
    ObjectRef<Text> ProgressText;
    ObjectRef<Text> AdText;
    ObjectRef<Text> RateText;  // "10 wood → 1 gold", and the gold still to come

    void Update() override;

    void Init(Transform* buildingTransform, OfferType offerType);
    void Refresh(bool enableOffer1, bool enableOffer2, int offer1Input, int offer2Input, int offer1Gold, int offer2Gold,
                 bool canBuyAny);
    void UpdateProgressText(int progressAmount);
    void SetProgressEnabled(bool isEnabled);
    void OnRewardedButtonClicked() override;
    // The building's rate (input per gold at its conversion level) and its pending gold.
    void ShowRate();

    int RewardGold() const { return _rewardGold; }
    bool IsProgressActive() const { return _isProgressActive; }

protected:
    void PayReward() override;
    void DetermineReward() override;

private:
    int _rewardGold = 0;
    glm::vec4 _whiteColor{1.0f};
    glm::vec4 _redColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool _isProgressActive = false;
    float _progressTime = 0.0f;
    Subscription _offer1Clicked;
    Subscription _offer2Clicked;
};

}  // namespace tavrill

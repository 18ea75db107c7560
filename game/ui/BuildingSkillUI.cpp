/*
 * Shows the price of a building's skill offer and lets an ad pay for one part of it. Init ties the
 * panel to its building, sets the title and lays out a row for each resource the offer costs;
 * RefreshCost then updates the amounts and their colours. The stored total cost is what
 * DetermineReward draws from, and the drawn reward stays stored until PayReward adds it to the
 * hero and passes the new totals to the user controller.
 */
#include "game/ui/BuildingSkillUI.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/ui/CostMark.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

void ShowRow(RectTransform* row, bool shown) {
    if (row) row->GetGameObject()->SetActive(shown);
}

}  // namespace

// Returns null for an offer type without a title here. Init then leaves the title text and the
// cost parent as they are.
const char* BuildingSkillUI::TitleFor(OfferType offerType) {
    switch (offerType) {
        case OfferType::Power:
            return "Power +1";
        case OfferType::Strength:
            return "Strength +1";
        case OfferType::Agility:
            return "Agility +1";
        case OfferType::Heal:
            return "Heal";
        case OfferType::WoodCutting:
            return "Wood Cutting +1";
        case OfferType::StoneMining:
            return "Stone Mining +1";
        default:
            return nullptr;
    }
}

void BuildingSkillUI::Init(Transform* buildingTransform, OfferType offerType, const Cost& playerResouce,
                           const Cost& totalCost) {
    SetBuilding(buildingTransform, offerType);
    // Depends on SetBuilding above; without a building that has a BuildingSkill, the button gets
    // no handler.
    _buyClicked = Forward(BuyButton.Get(), &BuildingSkill::OnBuyButtonClicked);
    if (const char* title = TitleFor(offerType)) {
        if (TitleText) TitleText->SetContent(title);
        if (CostParent) CostParent->SetActive(true);
    }
    // Stored before the layout, which takes its amounts from _totalCost rather than from a
    // parameter.
    _totalCost = totalCost;
    LayoutCostRows();
    RefreshCost(playerResouce, totalCost);
}

void BuildingSkillUI::LayoutCostRows() {
    _rectTransforms.clear();
    // This order is also the order on screen, from top to bottom.
    const std::pair<RectTransform*, int> rows[] = {{GoldRectTransform.Get(), _totalCost.Gold},
                                                   {StoneRectTransform.Get(), _totalCost.Stone},
                                                   {WoodRectTransform.Get(), _totalCost.Wood}};
    for (auto [row, amount] : rows) {
        ShowRow(row, amount > 0);
        // Only rows that exist and have a price count towards the layout, so a free resource
        // leaves no gap.
        if (row && amount > 0) _rectTransforms.push_back(row);
    }
    // Indexed by the number of visible rows, 0 to 3, with 30 units between neighbours. A cost of
    // 50 gold and 20 wood shows two rows: gold at 23 and wood at -7. A fourth resource would need
    // another entry here.
    static const std::vector<float> kRowHeights[] = {{}, {8.0f}, {23.0f, -7.0f}, {38.0f, 8.0f, -22.0f}};
    const std::vector<float>& heights = kRowHeights[_rectTransforms.size()];
    for (std::size_t i = 0; i < _rectTransforms.size(); ++i)
        _rectTransforms[i]->SetAnchoredPosition({0.0f, heights[i]});
}

// Updates the stored cost and the texts only; which rows are visible and where they stand is still
// as LayoutCostRows left them.
void BuildingSkillUI::RefreshCost(const Cost& playerResource, const Cost& totalCost) {
    _totalCost = totalCost;
    auto show = [&](Text* label, int have, int price) {
        // The full price, never shortened.
        if (label) ShowPrice(*label, std::to_string(price), have >= price, _whiteColor, _redColor);
    };
    show(GoldText.Get(), playerResource.Gold, totalCost.Gold);
    show(StoneText.Get(), playerResource.Stone, totalCost.Stone);
    show(WoodText.Get(), playerResource.Wood, totalCost.Wood);
}

void BuildingSkillUI::DetermineReward() {
    // Emptied first, so at most one resource is non-zero after the draw and PayReward can add all
    // three without checking which was picked.
    _rewardCost = Cost{};
    enum class Pick { Gold, Stone, Wood };
    std::vector<Pick> candidates;
    if (_totalCost.Gold > 0) candidates.push_back(Pick::Gold);
    if (_totalCost.Stone > 0) candidates.push_back(Pick::Stone);
    if (_totalCost.Wood > 0) candidates.push_back(Pick::Wood);
    // An offer that costs nothing leaves a zero reward, and the button keeps its earlier text and
    // icon.
    if (candidates.empty()) return;
    // Relies on Range leaving out its upper bound: three candidates must give an index from 0 to
    // 2.
    const Pick pick = candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    int amount = 0;
    UiIcon icon = GoldSprite;
    switch (pick) {
        case Pick::Gold:
            // The reward is the full price of the picked resource. For a cost of 50 gold and 20
            // wood the ad gives either 50 gold or 20 wood, never both.
            amount = _rewardCost.Gold = _totalCost.Gold;
            _rewardedType = AdvertisementController::RewardedType::BuildingSkillGold;
            break;
        case Pick::Stone:
            amount = _rewardCost.Stone = _totalCost.Stone;
            _rewardedType = AdvertisementController::RewardedType::BuildingSkillStone;
            icon = StoneSprite;
            break;
        case Pick::Wood:
            amount = _rewardCost.Wood = _totalCost.Wood;
            _rewardedType = AdvertisementController::RewardedType::BuildingSkillWood;
            icon = WoodSprite;
            break;
    }
    if (AdText) AdText->SetContent("GET  " + EconomyUtil::GetCurrencyString(amount));
    if (ResourceImage) ResourceImage->SetSprite(UiIcons::Current().Sprite(icon));
}

void BuildingSkillUI::OnRewardedButtonClicked() {
    ControllerManager* registry = ControllerManager::Instance.Get();
    AdvertisementController* ads = registry ? registry->AdvertisementController.Get() : nullptr;
    if (!ads || !ads->IsRewardedVideoLoaded()) return;
    DetermineReward();  // a new draw, which also updates the button
    // The draw also sets _rewardedType, so the ad has to be requested after it to carry the
    // matching type.
    PlayRewardedVideo(_rewardedType);
}

void BuildingSkillUI::PayReward() {
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    // Without a hero nothing is paid, no event is raised and the user controller is left alone.
    if (!hero) return;
    hero->PlayerInfo.Gold += _rewardCost.Gold;
    hero->PlayerInfo.Wood += _rewardCost.Wood;
    hero->PlayerInfo.Stone += _rewardCost.Stone;
    // Raised after all three amounts have changed, so listeners that read the hero see the new
    // balance.
    PlayerController::ResourceChanged.Raise();
    BuildingConversion::ResourcesUpdated.Raise();
    ControllerManager* registry = ControllerManager::Instance.Get();
    if (UserController* user = registry ? registry->UserController.Get() : nullptr) {
        // These are the hero's totals after the payout, not the amounts just won.
        user->SetGold(hero->PlayerInfo.Gold);
        user->SetWood(hero->PlayerInfo.Wood);
        user->SetStone(hero->PlayerInfo.Stone);
    }
}

}  // namespace tavrill

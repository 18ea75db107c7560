/*
 * Fills in and animates the panel of a building that turns wood or stone into gold. Init ties the
 * panel to its building and sends the offer buttons' clicks there. After that the panel is driven
 * from outside: Refresh sets prices and visible offers, SetProgressEnabled starts or stops the
 * looping bar, and Update moves it. The rate caption is rebuilt after each of these state changes,
 * since it depends on both the building and the progress flag. A watched ad pays gold straight to
 * the hero.
 */
#include "game/ui/BuildingConversionUI.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/ui/CostMark.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

namespace {

void SetText(Text* label, int amount) {
    if (label) label->SetContent(EconomyUtil::GetCurrencyString(amount));
}

}  // namespace

void BuildingConversionUI::Init(Transform* buildingTransform, OfferType offerType) {
    // Must come before the Forward calls: they look up the building stored here and return an
    // empty subscription when there is none.
    SetBuilding(buildingTransform, offerType);
    _offer1Clicked = Forward(Offer1Button.Get(), &BuildingConversion::Offer1ButtonClicked);
    _offer2Clicked = Forward(Offer2Button.Get(), &BuildingConversion::Offer2ButtonClicked);
    UiIcon icon;
    if (offerType == OfferType::WoodToGold)
        icon = WoodIconSprite;
    else if (offerType == OfferType::StoneToGold)
        icon = StoneIconSprite;
    else
        return;
    for (Image* image : {Offer1InputImage.Get(), Offer2InputImage.Get()})
        if (image) image->SetSprite(UiIcons::Current().Sprite(icon));
}

void BuildingConversionUI::Refresh(bool enableOffer1, bool enableOffer2, int offer1Input, int offer2Input,
                                   int offer1Gold, int offer2Gold, bool canBuyAny) {
    if (Offer1Button) Offer1Button->SetInteractable(canBuyAny);
    if (ProgressParent) ProgressParent->SetActive(_isProgressActive);
    if (Offer1) Offer1->SetActive(enableOffer1);
    if (Offer2) Offer2->SetActive(enableOffer2);
    if (Offer1InputText)
        ShowPrice(*Offer1InputText, EconomyUtil::GetCurrencyString(offer1Input), canBuyAny, _whiteColor, _redColor);
    SetText(Offer2InputText.Get(), offer2Input);
    SetText(Offer1OutputText.Get(), offer1Gold);
    SetText(Offer2OutputText.Get(), offer2Gold);
    // Alone, the first offer sits in the middle at x = 0; with the second one shown it moves 80
    // units left to make room. The y position is kept.
    if (Offer1RectTransform)
        Offer1RectTransform->SetAnchoredPosition(
            {enableOffer2 ? -kPosX : 0.0f, Offer1RectTransform->AnchoredPosition().y});
    ShowRate();
}

void BuildingConversionUI::UpdateProgressText(int progressAmount) {
    SetText(ProgressText.Get(), progressAmount);
    ShowRate();
}

void BuildingConversionUI::ShowRate() {
    const BuildingConversion* building = Building<BuildingConversion>();
    if (!RateText || !building) return;
    const char* input = _offerType == OfferType::StoneToGold ? " stone" : " wood";
    const int gold = building->SkillLevel();
    // Both sides scale with the skill level, so the ratio stays the same and only the batch grows.
    // With an input of 10 per gold, level 3 reads "30 wood → 3 gold".
    std::string caption = std::to_string(BuildingConversion::kInputPerGold * gold) + input + " \xE2\x86\x92 " +
                          std::to_string(gold) + " gold";
    // Integer division counts whole gold only: at 10 per gold, 25 units of input left in the
    // building announce 2 to come. Nothing is added to the caption at 0.
    const int pending = std::max(0, building->InputAmount / BuildingConversion::kInputPerGold);
    if (_isProgressActive && pending > 0) caption += ", " + EconomyUtil::GetCurrencyString(pending) + " to come";
    RateText->SetContent(caption);
}

void BuildingConversionUI::SetProgressEnabled(bool isEnabled) {
    // The bar restarts only on a real change, so repeating the same state does not make it jump
    // back.
    if (isEnabled != _isProgressActive) _progressTime = 0.0f;
    _isProgressActive = isEnabled;
    if (ProgressParent) ProgressParent->SetActive(isEnabled);
    ShowRate();
}

void BuildingConversionUI::Update() {
    if (!_isProgressActive) return;
    // The factor 0.5 is one over kProgressLoop: after 1 s the bar is 76.65 wide, and it nears
    // 153.3 as the 2 s loop ends. Changing the loop time means changing this factor too.
    if (FillRectTransform) FillRectTransform->SetSizeDelta({_progressTime * kFillSizeX * 0.5f, kFillSizeY});
    _progressTime += Time::DeltaTime();
    if (_progressTime >= kProgressLoop) _progressTime = 0.0f;
}

void BuildingConversionUI::DetermineReward() {
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    // The reward grows with the tool that gathers the input: a level 3 axe gives 150 gold. Without
    // a hero the previous amount stays and is shown again.
    if (hero && _offerType == OfferType::WoodToGold) _rewardGold = hero->PlayerInfo.AxeLevel * 50;
    if (hero && _offerType == OfferType::StoneToGold) _rewardGold = hero->PlayerInfo.PickaxeLevel * 50;
    if (AdText) AdText->SetContent("GET  " + EconomyUtil::GetCurrencyString(_rewardGold));
}

void BuildingConversionUI::OnRewardedButtonClicked() {
    ControllerManager* registry = ControllerManager::Instance.Get();
    AdvertisementController* ads = registry ? registry->AdvertisementController.Get() : nullptr;
    if (!ads || !ads->IsRewardedVideoLoaded()) return;
    // Worked out again before the ad starts, because the tool level may have risen since the panel
    // opened; PayReward later pays this stored amount.
    DetermineReward();
    PlayRewardedVideo(AdvertisementController::RewardedType::BuildingConversion);
}

void BuildingConversionUI::PayReward() {
    GameController* game = GameController::Instance.Get();
    SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
    PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
    if (!hero) return;
    hero->PlayerInfo.Gold += _rewardGold;
    ControllerManager* registry = ControllerManager::Instance.Get();
    // The user controller receives the new total, not the increment, so the hero's gold has to be
    // raised first. The event comes last, when both hold the new balance.
    if (UserController* user = registry ? registry->UserController.Get() : nullptr)
        user->SetGold(hero->PlayerInfo.Gold);
    BuildingConversion::ResourcesUpdated.Raise();
}

}  // namespace tavrill

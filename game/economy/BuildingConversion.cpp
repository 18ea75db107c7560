/*
 * Turns the hero's wood or stone into gold over time. Taking an offer moves stock into
 * InputAmount, Update then converts it batch by batch, and the amount is saved with a wall-clock
 * time so that LoadBuildingData can credit time spent away. The hero's PlayerInfo and the
 * UserController hold the same stocks, so changes are written to both. Skill level sets the size
 * of a batch and has to be known before saved progress is resumed.
 */
#include "game/economy/BuildingConversion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BuildingSkill.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/Util.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/UserController.h"
#include "game/ui/BuildingConversionUI.h"

namespace tavrill {

namespace {
// Wall-clock seconds are used for saving because Time::Now, which paces the running game, cannot
// measure time between sessions.
int Now() { return static_cast<int>(Util::GetNowInUTCSeconds()); }
}  // namespace

void BuildingConversion::Awake() {
    BaseBuilding::Awake();
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _episodeDataController = registry->EpisodeDataController;
    _levelGained = BuildingSkill::PlayerLevelGained.Subscribe([this](OfferType offer, int) {
        // Either skill triggers a refresh; UpdateSkillLevel then picks the one that belongs to
        // this building's Offer.
        if (offer == OfferType::WoodCutting || offer == OfferType::StoneMining) UpdateSkillLevel();
    });
}

void BuildingConversion::Init() {
    // The order matters: the base call finds the hero, the skill level is read from the hero, and
    // LoadBuildingData needs that level to work out the gold earned while away. Offers come last,
    // when the stocks are settled.
    BaseBuilding::Init();
    UpdateSkillLevel();
    if (BuildingConversionUI) BuildingConversionUI->Init(&GetTransform(), Offer);
    _lastUpdateTime = 0.0f;
    LoadBuildingData();
    CalculateOffers();
}

void BuildingConversion::UpdateSkillLevel() {
    if (!_playerController) return;
    const PlayerInfo& info = _playerController->PlayerInfo;
    _skillLevel = Offer == OfferType::StoneToGold ? info.PickaxeLevel : info.AxeLevel;
}

// Returns a reference into the hero's PlayerInfo, so a change to the result changes the stock
// itself. The hero must be present; both callers test that first. An Offer other than StoneToGold
// is treated as wood.
int& BuildingConversion::HeroInput() const {
    PlayerInfo& info = _playerController->PlayerInfo;
    return Offer == OfferType::StoneToGold ? info.Stone : info.Wood;
}

void BuildingConversion::CalculateOffers() {
    if (!_playerController) return;
    int a = HeroInput();
    bool canBuyAny = a >= kInputPerGold;
    if (canBuyAny) {
        // The first offer is the small one and the second takes all that converts evenly. If
        // kInputPerGold were 10, a stock of 250 would give 2 gold for 20 and 25 gold for 250.
        _offer1Gold = a / 100;
        _offer1Input = kInputPerGold * _offer1Gold;
        _offer2Gold = a / kInputPerGold;
        _offer2Input = kInputPerGold * _offer2Gold;
        // Below 100 the division above yields 0, so the small offer becomes a single gold. If the
        // large offer is also 1 gold, the comparison passed to Refresh turns false and the two
        // count as one offer.
        if (a <= 99) {
            _offer1Input = kInputPerGold;
            _offer1Gold = 1;
        }
    }
    if (BuildingConversionUI)
        BuildingConversionUI->Refresh(true, canBuyAny && _offer2Gold != _offer1Gold, _offer1Input, _offer2Input,
                                      _offer1Gold, _offer2Gold, canBuyAny);
}

void BuildingConversion::Offer1ButtonClicked() { TakeOffer(_offer1Input); }

void BuildingConversion::Offer2ButtonClicked() { TakeOffer(_offer2Input); }

void BuildingConversion::TakeOffer(int input) {
    if (!_playerController) return;
    int& stock = HeroInput();
    stock -= input;
    if (_userController) {
        if (Offer == OfferType::StoneToGold)
            _userController->SetStone(stock);
        else
            _userController->SetWood(stock);
    }
    _isConversionActive = true;
    _lastSaveTime = Time::Now();
    // Adds to what is still being converted, so a second purchase extends the running conversion.
    InputAmount += input;
    Save();
    // The stock has just dropped, so both offers must be worked out again.
    CalculateOffers();
    if (BuildingConversionUI) {
        BuildingConversionUI->UpdateProgressText(InputAmount / kInputPerGold);
        BuildingConversionUI->SetProgressEnabled(true);
    }
    ResourcesUpdated.Raise();
}

void BuildingConversion::Save() { SaveConversion.Raise(BuildingId, Now(), InputAmount); }

void BuildingConversion::Update() {
    if (!_isConversionActive) return;
    if (Time::Now() - _lastSaveTime > kSaveSeconds) {
        _lastSaveTime = Time::Now();
        Save();
    }
    // _lastUpdateTime holds seconds gathered since the last batch, not a point in time. It is
    // tested before this frame's time is added, so a batch runs in the frame after the limit is
    // reached.
    if (_lastUpdateTime >= kStepSeconds) StepConversion();
    _lastUpdateTime += Time::DeltaTime();
}

void BuildingConversion::StepConversion() {
    // The level scales input and gold alike, so it changes the speed and not the rate: a full
    // batch at level 3 takes three times kInputPerGold and gives 3 gold.
    int step = kInputPerGold * _skillLevel;
    InputAmount -= step;
    if (InputAmount < step) {
        _isConversionActive = false;
        if (BuildingConversionUI) BuildingConversionUI->SetProgressEnabled(false);
    }
    _lastUpdateTime = 0.0f;
    if (BuildingConversionUI) BuildingConversionUI->UpdateProgressText(InputAmount / kInputPerGold);
    AddGold(_skillLevel);
}

void BuildingConversion::AddGold(int gold) {
    int total = gold;
    // The hero's count is the base when there is a hero; otherwise the stored total is used.
    if (_playerController) {
        _playerController->PlayerInfo.Gold += gold;
        total = _playerController->PlayerInfo.Gold;
    } else if (_userController) {
        total = _userController->GetGold() + gold;
    }
    if (_userController) _userController->SetGold(total);
    ResourcesUpdated.Raise();
}

BuildingConversion::Resume BuildingConversion::ResumeAfter(int lastInputAmount, long long elapsedSeconds,
                                                           int skillLevel) {
    // A device clock set back since the save would give a negative credit; time
    // away only ever counts forward.
    if (lastInputAmount <= 0 || elapsedSeconds < 0) return {0, std::max(0, lastInputAmount)};
    // Whole steps count and a started one is dropped. If a step were 2 s and kInputPerGold 10,
    // then 7 s at level 2 would make 3 steps and 6 gold: an input of 100 leaves 40. The cast cuts
    // fractions, so kStepSeconds must be at least 1.
    long long steps = elapsedSeconds / static_cast<long long>(kStepSeconds);
    long long produced = static_cast<long long>(skillLevel) * steps;
    long long left = std::max(0LL, lastInputAmount - kInputPerGold * produced);
    // Gold cannot exceed what the saved input pays for. With the same numbers and an input of 45,
    // the 6 gold are capped at 4.
    long long gold = std::min(produced, static_cast<long long>(lastInputAmount / kInputPerGold));
    return {static_cast<int>(gold), static_cast<int>(left)};
}

void BuildingConversion::LoadBuildingData() {
    ConversionModel* saved =
        _episodeDataController ? _episodeDataController->GetBuildingConversionData(BuildingId) : nullptr;
    if (!saved || saved->LastInputAmount <= 0) return;
    long long elapsed = static_cast<long long>(Now()) - saved->LastInputTime;
    if (elapsed < 0) Log::Warning("BuildingConversion: the clock is behind the saved conversion; nothing is credited");
    Resume resume = ResumeAfter(saved->LastInputAmount, elapsed, _skillLevel);
    InputAmount = resume.InputLeft;
    // The stored total is the base here, and the hero's gold is then set to match it.
    int gold = (_userController ? _userController->GetGold() : 0) + resume.Gold;
    if (_userController) _userController->SetGold(gold);
    if (_playerController) _playerController->PlayerInfo.Gold = gold;
    ResourcesUpdated.Raise();
    if (InputAmount > 0) {
        _isConversionActive = true;
        if (BuildingConversionUI) {
            BuildingConversionUI->UpdateProgressText(InputAmount / kInputPerGold);
            BuildingConversionUI->SetProgressEnabled(true);
        }
    }
    // Saves the reduced amount with the current time, so the same time away is not credited again
    // at the next load. After a clock that ran behind, this also replaces the saved time.
    Save();
}

void BuildingConversion::Show() {
    if (_isEnabled && BuildingConversionUI) BuildingConversionUI->OpenUI();
}

void BuildingConversion::Hide() {
    if (_isEnabled && BuildingConversionUI) BuildingConversionUI->CloseUI();
}

void BuildingConversion::OnBuyButtonClicked() { Log::Info("OnBuyButtonClicked: ", ToString(Offer)); }

void BuildingConversion::OnResourceChangedEvent() { CalculateOffers(); }

// Depends on Offer alone, which lets the base class call it in Awake before a hero or controller
// is known.
void BuildingConversion::UpdateMesh() {
    if (WoodToGoldMesh) WoodToGoldMesh->SetActive(Offer == OfferType::WoodToGold);
    if (StoneToGoldMesh) StoneToGoldMesh->SetActive(Offer == OfferType::StoneToGold);
}

}  // namespace tavrill

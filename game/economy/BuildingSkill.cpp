/*
 * Sells one skill level or a heal at a time, with Offer deciding the currency, the stat and the
 * mesh. The price in Cost is derived from the current level at Init, when resources change and
 * after a purchase, and the panel shows that stored value. A purchase checks the hero's stock
 * against Cost, writes back what is left, applies the offer, then reprices before it raises the
 * resource events. Skill levels are kept in the user controller, while PlayerInfo carries the
 * stats derived from them, so both are written together.
 */
#include "game/economy/BuildingSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/PlayerController.h"
#include "game/economy/EconomyUtil.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/ui/BuildingSkillUI.h"

namespace tavrill {

void BuildingSkill::Init() {
    BaseBuilding::Init();
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        _analyticsController = registry->AnalyticsController;
    // Runs before the panel's Init, which is handed Cost and would otherwise get the price set on
    // the building.
    UpdateCost();
    if (BuildingSkillUI) BuildingSkillUI->Init(&GetTransform(), Offer, HeroStock(), Cost);
}

// Keys are reported as 0, which is harmless because HasResources does not compare them. Without a
// hero the whole stock is zero.
tavrill::Cost BuildingSkill::HeroStock() const {
    if (!_playerController) return {};
    const PlayerInfo& info = _playerController->PlayerInfo;
    return tavrill::Cost{info.Gold, info.Stone, info.Wood, 0};
}

// Falls back to 1 without a user controller, and for a heal, which has no level of its own.
int BuildingSkill::SkillLevel() const {
    if (!_userController) return 1;
    switch (Offer) {
        case OfferType::Power:
            return _userController->GetPowerLevel();
        case OfferType::Strength:
            return _userController->GetStrengthLevel();
        case OfferType::Agility:
            return _userController->GetAgilityLevel();
        case OfferType::WoodCutting:
            return _userController->GetWoodCuttingLevel();
        case OfferType::StoneMining:
            return _userController->GetStoneMiningLevel();
        default:
            return 1;
    }
}

// Writes only the currencies each skill charges, so the other fields of Cost keep what the
// building was given. At level 2, u is 140 and g is 140: power costs 1400 stone and 140 gold, wood
// cutting 140 stone. Wood cutting is paid in stone and stone mining in wood.
void BuildingSkill::UpdateCost() {
    int level = SkillLevel();
    int u = EconomyUtil::GetUpgradeCost(level);
    int g = EconomyUtil::GetGoldUpgradeCost(level);
    switch (Offer) {
        case OfferType::Power:
            Cost.Stone = 10 * u, Cost.Gold = g;
            break;
        case OfferType::Strength:
        case OfferType::Agility:
            Cost.Wood = 10 * u, Cost.Gold = g;
            break;
        case OfferType::WoodCutting:
            Cost.Stone = u;
            break;
        case OfferType::StoneMining:
            Cost.Wood = u;
            break;
        default:
            break;  // a heal keeps the price set on the building
    }
}

void BuildingSkill::Show() {
    if (!_isEnabled || !BuildingSkillUI) return;
    // The stock is read afresh, but Cost is shown as last computed.
    BuildingSkillUI->RefreshCost(HeroStock(), Cost);
    BuildingSkillUI->OpenUI();
}

void BuildingSkill::Hide() {
    if (_isEnabled && BuildingSkillUI) BuildingSkillUI->CloseUI();
}

void BuildingSkill::OnResourceChangedEvent() {
    UpdateCost();
    RefreshPanel();
}

// Without a hero the panel keeps its last figures instead of showing a zero stock.
void BuildingSkill::RefreshPanel() {
    if (BuildingSkillUI && _playerController) BuildingSkillUI->RefreshCost(HeroStock(), Cost);
}

void BuildingSkill::OnBuyButtonClicked() {
    Log::Info("OnBuyButtonClicked: ", ToString(Offer));
    if (!_playerController) return;
    tavrill::Cost stock = HeroStock();
    // CalculateBuyCost subtracts without a check, so this test is what keeps the amounts from
    // going below zero.
    if (!EconomyUtil::HasResources(stock, Cost)) {
        Log::Info("NoResource: ", ToString(Offer));
        return;
    }
    tavrill::Cost left = EconomyUtil::CalculateBuyCost(stock, Cost);
    PlayerInfo& info = _playerController->PlayerInfo;
    info.Wood = left.Wood;
    info.Stone = left.Stone;
    info.Gold = left.Gold;
    // A heal passes 2 here, which ApplyOffer ignores. UpdateCost has to follow, since it reads the
    // level just written.
    ApplyOffer(SkillLevel() + 1);
    UpdateCost();
    RefreshPanel();
    _playerController->SetPlayerLevels();
    // All three events go out whichever currency was spent, and only after stock, level and price
    // are final, so listeners read the finished state.
    PlayerController::GoldConsumeEvent.Raise();
    PlayerController::WoodConsumeEvent.Raise();
    PlayerController::StoneConsumeEvent.Raise();
    PlayerController::ResourceChanged.Raise();
}

// Dereferences the hero unchecked; OnBuyButtonClicked has already returned if there is none.
void BuildingSkill::ApplyOffer(int newLevel) {
    PlayerInfo& info = _playerController->PlayerInfo;
    switch (Offer) {
        case OfferType::Power:
            if (_userController) _userController->SetPowerLevel(newLevel);
            info.HitDamage = EconomyUtil::GetAttackLevel(newLevel);
            break;
        case OfferType::Strength:
            if (_userController) _userController->SetStrengthLevel(newLevel);
            info.MaxHealth = EconomyUtil::GetHealthLevel(newLevel);
            // A strength level also heals fully: level 2 sets both maximum and current health to
            // 180.
            info.Health = info.MaxHealth;
            break;
        case OfferType::Agility:
            if (_userController) _userController->SetAgilityLevel(newLevel);
            info.AttackSpeed = EconomyUtil::GetAgilityLevel(newLevel);
            break;
        case OfferType::WoodCutting:
            if (_userController) _userController->SetWoodCuttingLevel(newLevel);
            info.AxeLevel = newLevel;
            break;
        case OfferType::StoneMining:
            if (_userController) _userController->SetStoneMiningLevel(newLevel);
            info.PickaxeLevel = newLevel;
            break;
        case OfferType::Heal:
            info.Health = info.MaxHealth;
            _playerController->PlayerHealed.Raise(_playerController.Get());
            // Leaves early because no level changed, so neither analytics nor PlayerLevelGained
            // hears of a heal.
            return;
        default:
            return;
    }
    if (_analyticsController) _analyticsController->SendSkillEvent(std::string(ToString(Offer)), newLevel);
    // Listeners run with the payment taken and the new level stored, but Cost still holds the
    // price just paid.
    PlayerLevelGained.Raise(Offer, newLevel);
}

// The three combat skills share one mesh; a heal turns all three meshes off.
void BuildingSkill::UpdateMesh() {
    bool blacksmith = Offer == OfferType::Power || Offer == OfferType::Strength || Offer == OfferType::Agility;
    if (BlacksmithMesh) BlacksmithMesh->SetActive(blacksmith);
    if (WoodMesh) WoodMesh->SetActive(Offer == OfferType::WoodCutting);
    if (StoneMesh) StoneMesh->SetActive(Offer == OfferType::StoneMining);
}

}  // namespace tavrill

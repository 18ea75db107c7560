#pragma once
#include "engine/core/Event.h"
#include "game/economy/BaseBuilding.h"
#include "game/economy/Cost.h"

namespace tavrill {

class AnalyticsController;
class BuildingSkillUI;
class CanvasGroup;

// Sells one level of a hero skill (power, strength, agility, wood cutting,
// stone mining) or a full heal for resources.
class BuildingSkill : public BaseBuilding {
public:
    static inline Event<OfferType, int> PlayerLevelGained;  // (offer, new level)

    tavrill::Cost Cost;  // the current price; skills rewrite it from the level
    GameObject* Canvas = nullptr;
    tavrill::BuildingSkillUI* BuildingSkillUI = nullptr;
    GameObject* CanvasContent = nullptr;
    tavrill::CanvasGroup* CanvasGroup = nullptr;
    GameObject* BlacksmithMesh = nullptr;
    GameObject* WoodMesh = nullptr;
    GameObject* StoneMesh = nullptr;

    void Init() override;
    void Show() override;
    void Hide() override;
    void OnBuyButtonClicked() override;
    void UpdateMesh() override;
    void OnResourceChangedEvent() override;

    void UpdateCost();
    int SkillLevel() const;

private:
    tavrill::Cost HeroStock() const;
    void ApplyOffer(int newLevel);
    void RefreshPanel();

    tavrill::AnalyticsController* _analyticsController = nullptr;
};

}  // namespace tavrill

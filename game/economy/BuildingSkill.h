#pragma once
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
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
    ObjectRef<GameObject> Canvas;
    ObjectRef<tavrill::BuildingSkillUI> BuildingSkillUI;
    ObjectRef<GameObject> CanvasContent;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<GameObject> BlacksmithMesh;
    ObjectRef<GameObject> WoodMesh;
    ObjectRef<GameObject> StoneMesh;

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

    ObjectRef<tavrill::AnalyticsController> _analyticsController;
};

}  // namespace tavrill

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BuildingConversion.h"
#include "game/economy/BuildingSkill.h"
#include "game/economy/EconomyUtil.h"
#include "game/progress/UserController.h"
#include "game/ui/BuildingConversionUI.h"
#include "game/ui/BuildingSkillUI.h"
#include "game/ui/CostUI.h"
#include "game/ui/PlayerSkillLevelUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

// Planet 1 with the real templates: the panels are placed by data, so these
// check that an unlock event and a building near the hero really show theirs.
namespace {

PlayerController& Hero() { return *GameController::Instance->SpawnManager()->InstantiatedPlayer; }
CameraController& HeroCamera() { return *GameController::Instance->CameraController(); }

template <class B>
B& BuildingWithOffer(OfferType offer) {
    for (B* building : CollectInScene<B>())
        if (building->Offer == offer) return *building;
    ADD_FAILURE() << "planet 1 has no building with offer " << static_cast<int>(offer);
    return *CollectInScene<B>().front();
}

// A ground point `metres` beside an object of the planet, on its sphere.
glm::vec3 Beside(const Transform& t, float metres) {
    const glm::vec3 p = t.Position();
    const glm::vec3 side = t.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(p + side * metres) * glm::length(p);
}

glm::vec2 ScreenCentre(const RectTransform& rect) {
    const auto bounds = rect.ScreenRect();
    return (bounds.min + bounds.max) * 0.5f;
}

// Pixels a panel may be moved from where it hangs to keep clear of the hero and other panels.
constexpr float kNearby = 160.0f;

bool Active(const Text* label) { return label && label->GetGameObject()->ActiveInHierarchy(); }

void Tap(const RectTransform& rect) {
    const glm::vec2 at = ScreenCentre(rect);
    UiEventSystem& ui = UiEventSystem::Current();
    ASSERT_TRUE(ui.PointerDown(1, at)) << "the press fell through the panel to the world";
    ui.PointerUp(1, at);
}

}  // namespace

TEST(PlanetPanelsTest, UnlockEventNearTheHeroShowsPaidOverTotalOverItAndHidesWhenTheHeroLeaves) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.FinishGuide();                                     // a player past the first session
    UnlockEvent& event = *world.Planet().GetUnlockEvent(1);  // 30 wood, standing on the start land
    ASSERT_NE(event.CostUI, nullptr) << "the unlock event template places no cost panel";
    CostUI& panel = *event.CostUI;
    ASSERT_NE(panel.Content, nullptr);

    Hero().PlayerInfo.Wood = 12;
    Hero().GetTransform().SetPosition(event.GetTransform().Position());  // into its trigger
    world.game.Step(1.0);

    EXPECT_TRUE(event.IsShowingUI());
    EXPECT_TRUE(panel.IsShowing());
    EXPECT_TRUE(event.Canvas->ActiveInHierarchy());
    ASSERT_GT(event.PaidCost.Wood, 0) << "the hero standing in it pays nothing";
    EXPECT_EQ(panel.WoodText->Content(), std::to_string(event.PaidCost.Wood) + "/30");
    EXPECT_TRUE(Active(panel.WoodText.Get()));
    for (const Text* unpriced : {panel.GoldText.Get(), panel.StoneText.Get(), panel.KeyText.Get()})
        EXPECT_FALSE(Active(unpriced));
    EXPECT_EQ(panel.Content->SizeDelta().y, CostUI::kRowSpacing + CostUI::kCardPadding) << "one row, one row high";
    EXPECT_NEAR(panel.Content->LocalScale().x, 1.0f, 1e-3f);
    const glm::vec2 over = glm::vec2(HeroCamera().WorldToScreenPoint(panel.UiPosition()));
    // It hangs by the event, moved only as far as it takes to clear the hero.
    const glm::vec2 at = ScreenCentre(*panel.Content);
    EXPECT_LT(glm::distance(at, over), kNearby);

    Hero().GetTransform().SetPosition(Beside(event.GetTransform(), 12.0f));
    world.game.Step(0.8);  // the next panel check and the 0.25 s shrink
    EXPECT_FALSE(event.IsShowingUI());
    EXPECT_FALSE(event.Canvas->ActiveSelf());
}

TEST(PlanetPanelsTest, SkillBuildingNearTheHeroShowsItsTitleAndPriceAndItsBuyButtonBuys) {
    TempDataDir dir;
    PlanetGame world(dir);
    BuildingSkill& building = BuildingWithOffer<BuildingSkill>(OfferType::WoodCutting);
    ASSERT_NE(building.BuildingSkillUI, nullptr) << "the skill building template places no panel";
    BuildingSkillUI& panel = *building.BuildingSkillUI;

    Hero().PlayerInfo.Stone = 40;  // a level costs 100 stone
    Hero().GetTransform().SetPosition(Beside(building.GetTransform(), 3.0f));
    world.game.Step(1.2);  // the next panel check and the 0.5 s grow

    ASSERT_TRUE(panel.IsOpen());
    EXPECT_TRUE(panel.Canvas->IsEnabled());
    EXPECT_NEAR(panel.CanvasGroup->Alpha(), 1.0f, 1e-3f);
    EXPECT_NEAR(panel.CanvasContentTop->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(panel.TitleText->Content(), "Wood Cutting +1");
    EXPECT_EQ(panel.StoneText->Content(), "100");
    EXPECT_EQ(panel.StoneText->Color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "40 stone cannot pay 100";
    EXPECT_TRUE(Active(panel.StoneText.Get()));
    EXPECT_FALSE(Active(panel.GoldText.Get()));
    EXPECT_FALSE(Active(panel.WoodText.Get()));
    // The top half hangs 250 units over the building's projection, unless that would cover something.
    const Canvas& canvas = *panel.Canvas;
    const glm::vec2 foot =
        canvas.ScreenToCanvas(glm::vec2(HeroCamera().WorldToScreenPoint(building.GetTransform().Position())));
    const glm::vec2 top = glm::vec2(panel.CanvasContentTopRectTransform->ToCanvasMatrix()[3]);
    EXPECT_LT(glm::distance(top, foot + glm::vec2(0.0f, BuildingPanel::kTopOffset)), kNearby / canvas.ScaleFactor());

    Hero().PlayerInfo.Stone = 150;
    Tap(*panel.BuyButton->GetComponent<RectTransform>());
    EXPECT_EQ(world.game.User().GetWoodCuttingLevel(), 2);
    EXPECT_EQ(Hero().PlayerInfo.Stone, 50);
    EXPECT_EQ(panel.StoneText->Content(), std::to_string(EconomyUtil::GetUpgradeCost(2)));

    // The "+1" rises clear of the panel over the building, all the way up.
    const auto panelBox = panel.CanvasContentTopRectTransform->ScreenRect();
    std::vector<PlayerSkillLevelUI*> popups = EnabledInScene<PlayerSkillLevelUI>();
    ASSERT_FALSE(popups.empty()) << "no +1 rose";
    for (double t = 0.0; t < 0.3; t += 0.05) {
        world.game.Step(0.05);
        const auto popupBox = popups.front()->GetComponent<RectTransform>()->ScreenRect();
        const bool apart = popupBox.max.x <= panelBox.min.x || panelBox.max.x <= popupBox.min.x ||
                           popupBox.max.y <= panelBox.min.y || panelBox.max.y <= popupBox.min.y;
        EXPECT_TRUE(apart) << "the +1 crosses the panel " << t << " s after the purchase";
    }
}

TEST(PlanetPanelsTest, ConversionPanelOffersTakeTheBuildingsOffers) {
    TempDataDir dir;
    PlanetGame world(dir);
    BuildingConversion& building = BuildingWithOffer<BuildingConversion>(OfferType::WoodToGold);
    ASSERT_NE(building.BuildingConversionUI, nullptr) << "the conversion building template places no panel";
    BuildingConversionUI& panel = *building.BuildingConversionUI;

    Hero().PlayerInfo.Wood = 57;  // offers: 10 for 1, 50 for 5
    building.OnResourceChangedEvent();
    ASSERT_NE(panel.RateText, nullptr) << "the conversion panel shows no rate";
    EXPECT_EQ(panel.RateText->Content(), "10 wood \xE2\x86\x92 1 gold");
    EXPECT_EQ(panel.Offer1InputText->Content(), "10");
    EXPECT_EQ(panel.Offer2OutputText->Content(), "5");
    EXPECT_TRUE(panel.Offer2->ActiveSelf());
    EXPECT_EQ(panel.Offer1RectTransform->AnchoredPosition().x, -BuildingConversionUI::kPosX);

    panel.Offer2Button->OnClick.Raise();
    EXPECT_EQ(Hero().PlayerInfo.Wood, 7);
    EXPECT_EQ(building.InputAmount, 50);
    EXPECT_TRUE(panel.ProgressParent->ActiveSelf());
    EXPECT_EQ(panel.ProgressText->Content(), "5");
    EXPECT_EQ(panel.RateText->Content(), "10 wood \xE2\x86\x92 1 gold, 5 to come");
    world.game.Step(2.1);  // one step converts 10 wood
    EXPECT_EQ(panel.RateText->Content(), "10 wood \xE2\x86\x92 1 gold, 4 to come");

    // 7 wood left: nothing to buy, and the small offer's button no longer takes taps.
    EXPECT_FALSE(panel.Offer1Button->Interactable());
    EXPECT_FALSE(panel.Offer2->ActiveSelf());
}

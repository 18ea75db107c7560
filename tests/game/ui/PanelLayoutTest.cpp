/*
 * Checks the placing of panels first on hand-made boxes given to LayOutPanels and then on the
 * running planet through PanelArranger. ExpectApart judges both: drawn boxes must stay on screen
 * and must not overlap one another or the areas to keep clear. The layout may leave a panel
 * undrawn when it finds no room, so the tests also require at least one drawn panel; without that,
 * hiding everything would pass. Boxes are in screen coordinates, with y growing downwards from the
 * top edge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "game/characters/PlayerController.h"
#include "game/economy/BaseBuilding.h"
#include "game/ui/PanelArranger.h"
#include "game/ui/PanelLayout.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

// Takes a corner and a size and stores two corners: Box(250, 430, 40, 90) runs from x 250 to 290
// and from y 430 to 520.
ScreenBox Box(float x, float y, float w, float h) { return {{x, y}, {x + w, y + h}}; }

void ExpectApart(const std::vector<ScreenBox>& drawn, const PanelLayoutInputs& inputs, const std::string& what) {
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ScreenBox& a = drawn[i];
        EXPECT_GE(a.min.x, 0.0f) << what << ": panel " << i << " off the left edge";
        EXPECT_GE(a.min.y, 0.0f) << what << ": panel " << i << " off the top edge";
        EXPECT_LE(a.max.x, inputs.screen.x) << what << ": panel " << i << " off the right edge";
        EXPECT_LE(a.max.y, inputs.screen.y) << what << ": panel " << i << " off the bottom edge";
        // Starting at i + 1 compares each pair once and never a panel with itself.
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(a.Overlaps(drawn[j])) << what << ": panels " << i << " and " << j << " overlap";
        for (const ScreenBox& clear : inputs.keepClear)
            EXPECT_FALSE(a.Overlaps(clear)) << what << ": panel " << i << " covers the hero or the HUD";
    }
}

}  // namespace

TEST(PanelLayoutTest, PanelsNeverOverlapEachOtherTheHeroOrTheHudAndStayOnScreen) {
    const ScreenBox hero = Box(250, 430, 40, 90);
    const ScreenBox hud = Box(0, 0, 540, 70);
    struct Case {
        const char* what;
        std::vector<PanelRequest> panels;
    };
    // The number after each box is the panel's distance, which decides how small it is drawn. The
    // cases give boxes that collide or leave the screen on purpose, so the layout has to move,
    // shrink or hide them.
    const std::vector<Case> cases = {
        {"one panel over the hero", {{Box(220, 420, 100, 60), 2}}},
        {"three panels stacked on one spot",
         {{Box(200, 200, 120, 60), 3}, {Box(200, 200, 120, 60), 10}, {Box(200, 200, 120, 60), 20}}},
        {"panels past every edge",
         {{Box(-80, 300, 120, 60), 5},
          {Box(500, 300, 120, 60), 5},
          {Box(200, -40, 120, 60), 5},
          {Box(200, 930, 120, 60), 5}}},
        {"a panel under the HUD", {{Box(10, 10, 196, 104), 12}}},
        {"a crowd of far panels", std::vector<PanelRequest>(30, PanelRequest{Box(150, 500, 196, 104), 40})},
        {"a building panel with cost panels around it",
         {{Box(170, 260, 260, 160), 1}, {Box(300, 300, 196, 104), 9}, {Box(100, 330, 196, 104), 15}}},
    };
    PanelLayoutInputs inputs;
    inputs.keepClear = {hero, hud};
    for (const Case& c : cases) {
        const std::vector<PanelPlacement> placed = LayOutPanels(c.panels, inputs);
        // There is one placement for each request, hidden ones included; visibility is a flag on
        // the placement and not a missing entry.
        ASSERT_EQ(placed.size(), c.panels.size());
        std::vector<ScreenBox> drawn;
        for (const PanelPlacement& p : placed)
            if (p.visible) drawn.push_back(p.box);
        EXPECT_FALSE(drawn.empty()) << c.what << ": no panel found room";
        ExpectApart(drawn, inputs, c.what);
    }
    // The first panel asked for keeps its spot when nothing is in the way.
    const auto alone = LayOutPanels({{Box(100, 200, 120, 60), 0}}, inputs);
    // The box spans x 100 to 220 and y 200 to 260, while the HUD ends at y 70 and the hero starts
    // at x 250, so nothing justifies a shift.
    EXPECT_EQ(alone[0].shift, glm::vec2(0.0f));
}

TEST(PanelLayoutTest, FarPanelsAreDrawnSmaller) {
    // The scale is full at distance 2, already smaller at 20 and down to kFarScale at 100.
    EXPECT_FLOAT_EQ(PanelScaleForDistance(2.0f), 1.0f);
    EXPECT_LT(PanelScaleForDistance(20.0f), 1.0f);
    EXPECT_FLOAT_EQ(PanelScaleForDistance(100.0f), kFarScale);
    // The request carries the full-size box and the layout applies the scale itself; a caller that
    // shrank the box first would shrink it twice.
    const auto placed = LayOutPanels({{Box(100, 300, 200, 100), 100.0f}}, PanelLayoutInputs{});
    EXPECT_FLOAT_EQ(placed[0].box.Size().x, 200.0f * kFarScale);
}

// The real planet: the hero walks to each building and unlock event in turn
// (each a different camera pose) with every cost panel of the planet shown.
TEST(PanelLayoutTest, OnThePlanetTheDrawnPanelsNeverOverlapForAnyPose) {
    TempDataDir dir;
    PlanetGame world(dir);
    PlayerController& hero = *GameController::Instance->SpawnManager()->InstantiatedPlayer;
    std::vector<glm::vec3> poses;
    // Missing and inactive buildings are skipped, and so are those within one unit of the planet's
    // centre, because a pose there would put the hero inside the planet.
    for (const ObjectRef<BaseBuilding>& b : world.Planet().Buildings)
        if (b && b->GetGameObject()->ActiveInHierarchy() && glm::length(b->GetTransform().Position()) > 1.0f)
            poses.push_back(b->GetTransform().Position());
    for (const ObjectRef<UnlockEvent>& e : world.Planet().UnlockEvents)
        if (e && e->GetGameObject()->ActiveInHierarchy() && e->RendererObject && e->RendererObject->ActiveSelf())
            poses.push_back(e->GetTransform().Position());
    // Guards against a pass that comes from visiting hardly any place.
    ASSERT_GE(poses.size(), 3u);
    PanelArranger* arranger = EnabledInScene<PanelArranger>().empty() ? nullptr : EnabledInScene<PanelArranger>()[0];
    ASSERT_NE(arranger, nullptr) << "the play scene has no panel arranger";
    hero.PlayerInfo.Wood = 5;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        // Asked for again at each pose, since an event hides its panel when the hero is away from
        // it, and the crowd of panels is what makes the layout hard.
        for (const ObjectRef<UnlockEvent>& e : world.Planet().UnlockEvents)
            if (e && e->GetGameObject()->ActiveInHierarchy()) e->ShowOnlyUI();
        // Scaling the position moves it outwards from the planet's centre by a thousandth, which
        // lifts the hero slightly off the ground point: at a radius of 20 that is 0.02.
        hero.GetTransform().SetPosition(poses[i] * 1.001f);
        // Gives the camera and the panels time to follow the hero before the boxes are read.
        world.game.Step(1.5);
        PanelLayoutInputs inputs;
        inputs.screen = UiSystem::Current().ScreenSize();
        ExpectApart(arranger->PanelBoxes(), inputs, "pose " + std::to_string(i));
        EXPECT_FALSE(arranger->PanelBoxes().empty()) << "pose " << i << " draws no panel ";
    }
}

/*
 * Raises gather events by hand on a running planet scene, then checks the counter texts, the
 * popups active in the scene and the UI's rebuild counts. Raising an event does not change the
 * hero's stock, so each test first writes the new total into PlayerInfo, which the counter reads,
 * and then raises the event with the gathered amount, which the popup reads. The last test steps
 * the engine after resetting the statistics, because text meshes are rebuilt when a frame runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/ResourceUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

// The planet HUD on the real play scene: what a gather shows and how it goes.
namespace {

PlayerController& Hero() { return *GameController::Instance->SpawnManager()->InstantiatedPlayer; }

// Goes by the active state in the hierarchy, so a popup that has gone back to the pool no longer
// counts although its object still exists.
std::vector<ResourceUI*> ShownPopups() {
    std::vector<ResourceUI*> shown;
    for (ResourceUI* popup : CollectInScene<ResourceUI>())
        if (popup->GetGameObject()->ActiveInHierarchy()) shown.push_back(popup);
    return shown;
}

struct GatherCase {
    int amount;
    const char* popup;
};

class GatherPopup : public ::testing::TestWithParam<GatherCase> {};

TEST_P(GatherPopup, ReadsTheShortAmountRisesAndGoesBackToThePool) {
    TempDataDir dir;
    PlanetGame world(dir);
    GameplayUI& hud = *CollectInScene<GameplayUI>().front();
    ASSERT_TRUE(ShownPopups().empty());

    Hero().PlayerInfo.Wood = GetParam().amount;
    PlayerController::WoodGetheredEvent.Raise(&Hero(), Hero().GetTransform().Position(), GetParam().amount);

    // The counter uses the same short form without the sign: 12345 reads "+12K" on the popup and
    // "12K" here.
    EXPECT_EQ(hud.WoodText->Content(), std::string(GetParam().popup).substr(1));
    const std::vector<ResourceUI*> shown = ShownPopups();
    ASSERT_EQ(shown.size(), 1u);
    ResourceUI& popup = *shown.front();
    EXPECT_EQ(popup.ResourceText->Content(), GetParam().popup);
    world.game.Step(0.25);
    EXPECT_NEAR(popup.CanvasGroup->Alpha(), 1.0f, 0.05f) << "fades in over 0.25 s";
    // Together with the 0.25 s above this makes 1.25 s, just past the popup's 1.2 s life.
    world.game.Step(1.0);
    EXPECT_TRUE(ShownPopups().empty()) << "back in the pool after 1.2 s";
}

INSTANTIATE_TEST_SUITE_P(GameplayHudTest, GatherPopup,
                         ::testing::Values(GatherCase{9999, "+9999"}, GatherCase{12345, "+12K"}));

TEST(GameplayHudTest, WithGatherPopupsOffOnlyTheCounterChanges) {
    TempDataDir dir;
    PlanetGame world(dir);
    GameplayUI& hud = *CollectInScene<GameplayUI>().front();
    CreativeController& creative = *CreativeController::Instance.Get();
    creative.IsActive = true;
    creative.EnableGetherUI = false;

    Hero().PlayerInfo.Stone = 42;
    PlayerController::StoneGetheredEvent.Raise(&Hero(), Hero().GetTransform().Position(), 10);
    EXPECT_EQ(hud.StoneText->Content(), "42");
    EXPECT_TRUE(ShownPopups().empty());
    creative.IsActive = false;
}

TEST(GameplayHudTest, ACounterThatChangesRebuildsOnlyItsOwnText) {
    TempDataDir dir;
    PlanetGame world(dir);
    world.FinishGuide();  // a player past the first session
    GameplayUI& hud = *CollectInScene<GameplayUI>().front();
    CreativeController& creative = *CreativeController::Instance.Get();
    creative.IsActive = true;
    // A gather popup would build a text mesh of its own, and the count of one mesh below would no
    // longer hold.
    creative.EnableGetherUI = false;
    Renderer::Current().SetDrawEveryFrame(true);
    world.game.Step(1.0);
    UiSystem& ui = UiSystem::Current();
    // Reset after a full second of running, so that text built while the scene starts is not
    // counted against the HUD at rest.
    ui.ResetRebuildStats();
    world.game.Step(0.1);
    EXPECT_EQ(ui.RebuildStats().meshes, 0) << "a HUD at rest builds no text";
    EXPECT_EQ(ui.RebuildStats().layouts, 0);

    const std::uint64_t stoneVersion = hud.StoneText->Version(), woodVersion = hud.WoodText->Version();
    Hero().PlayerInfo.Stone = 43;
    PlayerController::StoneGetheredEvent.Raise(&Hero(), Hero().GetTransform().Position(), 1);
    // The reset comes after the event but before the frame, so the single mesh counted below is
    // the one that frame builds for the changed stone text.
    ui.ResetRebuildStats();
    world.game.engine.StepFrames(1);
    EXPECT_EQ(ui.RebuildStats().meshes, 1);
    EXPECT_EQ(ui.RebuildStats().layouts, 0);
    EXPECT_NE(hud.StoneText->Version(), stoneVersion);
    EXPECT_EQ(hud.WoodText->Version(), woodVersion);
    creative.IsActive = false;
}

}  // namespace

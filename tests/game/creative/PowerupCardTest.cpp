/*
 * Plays level-ups in the planet game to check which popup answers and how it pauses play. The
 * creative settings are written first and the scene is opened again afterwards, because a change
 * made after the scene has started would come too late to choose the popup.
 */
#include <gtest/gtest.h>

#include "game/characters/PlayerController.h"
#include "game/creative/CreativeController.h"
#include "game/creative/PowerupUICreative.h"
#include "game/flow/SceneLoadingController.h"
#include "game/ui/ExperienceBarUI.h"
#include "game/ui/PowerUpUI.h"
#include "game/ui/SceneSearch.h"
#include "game/world/SpawnManager.h"
#include "tests/game/world/PlanetFixture.h"

using namespace tavrill;

namespace {

// Looked up at each call, so no reference to a hero from before the scene was reopened is kept.
PlayerController& Hero() { return *GameController::Instance->SpawnManager()->InstantiatedPlayer; }

// The single card listens instead of the three-card page only when the
// recording block says so; it is decided when the scene starts.
TEST(PowerupCardTest, WithTheSingleCardOnEveryLevelUpTakesTheFirstSelectedPowerUpAndNoPageOpens) {
    TempDataDir dir;
    PlanetGame world(dir);
    CreativeController& creative = *CreativeController::Instance.Get();
    creative.IsActive = true;
    creative.EnableSinglePowerupPopup = true;
    creative.EnablePowerUp = true;
    // Two different entries make the final check meaningful: two level-ups must give HPBoost
    // twice, not HPBoost and then Heal.
    creative.SelectedPowerups = {PowerUpType::HPBoost, PowerUpType::Heal};
    world.game.Registry().SceneLoadingController->OpenScene("GameplayScene", SceneTransition::Black);
    world.game.Step(3.0);
    // Searched for after the reopening, so card and page belong to the new scene.
    PowerupUICreative& card = *CollectInScene<PowerupUICreative>().front();
    PowerUpUI& page = *CollectInScene<PowerUpUI>().front();
    for (int i = 0; i < 2; ++i) {
        ExperienceBarUI::PlayerLevelUp.Raise(&Hero(), i + 1, 0, 10);
        EXPECT_TRUE(card.IsOpen());
        EXPECT_FALSE(page.IsOpen());
        EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Paused);
        world.game.Step(3.5);  // grows in, waits, flies up, fades
        EXPECT_FALSE(card.IsOpen());
        EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Playing);
    }
    EXPECT_EQ(Hero().PlayerInfo.PowerUpList, (std::vector<PowerUpType>{PowerUpType::HPBoost, PowerUpType::HPBoost}));
}

}  // namespace

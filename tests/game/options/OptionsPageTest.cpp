/*
 * Works the options page in a running game by keyboard, pointer and gamepad, and checks the stored
 * values, the focused line and the game state that follow. The helpers inject input into the
 * engine and then step frames, or send the pointer to the place where a button is drawn, so a
 * press takes the same route as a player's. The second test calls the page's Press directly, since
 * it is about what the line does and not how it is reached. Lines are looked up by option name.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/flow/GameController.h"
#include "game/guide/FirstSessionGuide.h"
#include "game/options/GameOptions.h"
#include "game/options/OptionsPage.h"
#include "game/ui/PausePopup.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupController.h"
#include "game/ui/SceneSearch.h"
#include "tests/game/support/GameHarness.h"

using namespace tavrill;

namespace {

// Used while the page is closed too, so the search must also find a page that is not showing.
OptionsPage& Page() { return *CollectInScene<OptionsPage>().front(); }

// An unknown name records a failure and gives 0, so the test goes on with the first line instead
// of stopping here.
std::size_t RowOf(const std::string& option) {
    const auto& rows = Page().Rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Option == option) return i;
    ADD_FAILURE() << "the page has no " << option << " line";
    return 0;
}

// Press and release each get a frame of their own, so the game sees the key go down before it
// comes up.
void PressKey(GameHarness& game, Key key) {
    Input::Current().InjectKeyDown(key);
    game.engine.StepFrames(1);
    Input::Current().InjectKeyUp(key);
    game.engine.StepFrames(1);
}

// Pad 1 is the one the test announces with InjectGamepadAdded before the first press.
void PressPad(GameHarness& game, GamepadButton button) {
    Input::Current().InjectGamepadButton(1, button, true);
    game.engine.StepFrames(1);
    Input::Current().InjectGamepadButton(1, button, false);
    game.engine.StepFrames(1);
}

// A popup that is already hiding counts as closed, and an active popup of another kind gives null
// as well.
PausePopup* OpenPause() {
    PopupController* popups = Popups();
    Popup* open = popups && popups->IsPopupActive() ? popups->ActivePopup() : nullptr;
    return open && !open->IsHiding() ? open->GetGameObject()->GetComponent<PausePopup>() : nullptr;
}

// Taps the middle of the rectangle: corners (100, 200) and (300, 260) give (200, 230). The
// assertion leaves only this helper, so the calling test carries on after a miss.
void TapRect(const RectTransform& rect) {
    const auto bounds = rect.ScreenRect();
    const glm::vec2 at = (bounds.min + bounds.max) * 0.5f;
    UiEventSystem& ui = UiEventSystem::Current();
    ASSERT_TRUE(ui.PointerDown(1, at)) << "the tap hit nothing";
    ui.PointerUp(1, at);
}

// A tap on the named button of an option's line, where it is drawn.
void Tap(const std::string& option, const char* button) {
    // The buttons are found by path below the rows' parent, such as "Row DeadZone/More", so the
    // tests depend on these object names.
    Transform* t = SceneManager::GetActiveScene()
                       ? CollectInScene<OptionsPage>().front()->RowsParent->GetTransform().Find(std::string("Row ") +
                                                                                                option + "/" + button)
                       : nullptr;
    ASSERT_NE(t, nullptr) << option << " has no " << button;
    const auto bounds = t->GetGameObject()->GetComponent<RectTransform>()->ScreenRect();
    const glm::vec2 at = (bounds.min + bounds.max) * 0.5f;
    UiEventSystem& ui = UiEventSystem::Current();
    ASSERT_TRUE(ui.PointerDown(1, at)) << "the tap on " << option << "'s " << button << " hit nothing";
    ui.PointerUp(1, at);
}

}  // namespace

TEST(OptionsPageTest, EscapeAndThePausePopupsOptionsButtonOpenThePageAndEveryInputWorksItsLines) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    game.Step(0.2);
    ASSERT_FALSE(Page().IsOpen());

    PressKey(game, Key::Escape);  // the pause popup
    // Time for the popup to open, since the tap below goes to where the button is at that moment.
    game.Step(0.6);
    PausePopup* pause = OpenPause();
    ASSERT_NE(pause, nullptr) << "Escape opened no pause popup";
    ASSERT_NE(pause->OptionsButton, nullptr) << "the pause popup has no options button";
    TapRect(*pause->OptionsButton->GetGameObject()->GetComponent<RectTransform>());
    game.Step(0.6);
    ASSERT_TRUE(Page().IsOpen());
    EXPECT_EQ(OpenPause(), nullptr) << "the pause popup stays under the page";
    // The page takes the popup's place without letting the game run on in between.
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Paused);

    // Keys: down to the effects line, left lowers it.
    PressKey(game, Key::Down);
    EXPECT_EQ(Page().Focused(), RowOf("EffectsVolume"));
    PressKey(game, Key::Left);
    // One press takes off a tenth: 1.0 becomes 0.9, which the line shows as 90 %.
    EXPECT_FLOAT_EQ(GameOptions::Current().Values().EffectsVolume, 0.9f);
    EXPECT_EQ(Page().ValueText(RowOf("EffectsVolume")), "90 %");

    // Mouse or touch: the dead zone's "+", the left-handed switch.
    Tap("DeadZone", "More");
    EXPECT_FLOAT_EQ(GameOptions::Current().Values().DeadZone, 0.15f);
    Tap("LeftHanded", "Value");
    EXPECT_TRUE(GameOptions::Current().Values().LeftHanded);

    // A gamepad: d-pad to the frame rate line, A flips it, B closes the page.
    Input::Current().InjectGamepadAdded(1);
    while (Page().Focused() != RowOf("FrameRate")) PressPad(game, GamepadButton::DpadDown);
    PressPad(game, GamepadButton::South);
    EXPECT_EQ(GameOptions::Current().Values().FrameRate, 30);
    PressPad(game, GamepadButton::East);
    EXPECT_FALSE(Page().IsOpen());
    // The page was opened from the pause popup, yet closing it goes straight back to play.
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Playing);

    // Escape closes the page back to the play, without opening the pause popup again.
    Page().Open();
    // A single Escape must do one thing only: if the page and the pause popup both took it, the
    // popup would be open after the wait.
    PressKey(game, Key::Escape);
    game.Step(0.6);
    EXPECT_FALSE(Page().IsOpen());
    EXPECT_EQ(OpenPause(), nullptr);
    EXPECT_EQ(GameController::Instance->CurrentState(), GameState::Playing);
}

TEST(OptionsPageTest, ResetGuideStartsTheGuideAgain) {
    TempDataDir dir;
    GameHarness game(dir.Path());
    game.Start();
    FirstSessionGuide& guide = *CollectInScene<FirstSessionGuide>().front();
    // Moves the guide off its first step, so the return to Move below can only come from the
    // reset.
    guide.Skip();
    Page().Open();
    Page().Press(RowOf("ResetGuide"), 0);
    // The same guide object is checked with no restart in between, so the reset has to reach the
    // running guide as well as the store.
    EXPECT_EQ(guide.CurrentStep(), FirstSessionGuide::Step::Move);
    EXPECT_EQ(game.Store().GetInt(FirstSessionGuide::kGuideKey), 0);
    Page().Press(RowOf("Back"), 0);
    EXPECT_FALSE(Page().IsOpen());
}

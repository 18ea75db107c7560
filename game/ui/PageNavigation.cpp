/*
 * Lets keys and gamepads work the open page. Each update turns input into one command, collects
 * the buttons that can be pressed now, and applies the command to the selected one. The selection
 * is remembered between updates and shown by enlarging the button; with no page open, the only
 * command acted on is Back, which pauses the game.
 */
#include "game/ui/PageNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"
#include "game/flow/GameController.h"
#include "game/options/OptionsPage.h"
#include "game/ui/EndGamePage.h"
#include "game/ui/OpenPage.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupController.h"
#include "game/ui/PowerUpUI.h"
#include "game/ui/SceneSearch.h"

namespace tavrill {

namespace {

constexpr int kPadsLooked = 8;

bool PadPressed(const Input& input, GamepadButton button) {
    for (int pad = 0; pad < kPadsLooked; ++pad)
        if (input.WasGamepadButtonPressed(pad, button)) return true;
    return false;
}

// Buttons that are greyed out or inactive are left out, so the selection can't land on one.
void PressableButtonsUnder(GameObject& root, std::vector<Button*>& out) {
    std::vector<Button*> all;
    root.GetComponentsInChildren(all);
    for (Button* b : all)
        if (b->IsInteractable() && b->GetGameObject()->ActiveInHierarchy()) out.push_back(b);
}

}  // namespace

PageNavigation::Command PageNavigation::ReadCommand() {
    const Input& input = Input::Current();
    if (UiEventSystem::Current().Focused()) return Command::None;  // typing into a field
    if (input.WasKeyPressed(Key::Left) || input.WasKeyPressed(Key::Up)) return Command::Previous;
    if (input.WasKeyPressed(Key::Right) || input.WasKeyPressed(Key::Down)) return Command::Next;
    if (input.WasKeyPressed(Key::Enter) || PadPressed(input, GamepadButton::South)) return Command::Press;
    if (input.WasKeyPressed(Key::Escape) || PadPressed(input, GamepadButton::East)) return Command::Back;
    const glm::vec2 stick = input.StrongestLeftStick();
    const float push = std::max(std::abs(stick.x), std::abs(stick.y));
    // One push gives one step: after a step the stick must fall below half the threshold before it
    // counts again. With a threshold of 0.5, wavering between 0.4 and 0.6 moves the selection
    // once, not repeatedly.
    if (push < kStickThreshold / 2.0f) _stickCentred = true;
    if (!_stickCentred || push < kStickThreshold) return Command::None;
    _stickCentred = false;
    // The stronger axis decides: (-0.8, 0.3) goes by x, which is negative, and gives Previous.
    return (std::abs(stick.x) >= std::abs(stick.y) ? stick.x : stick.y) < 0.0f ? Command::Previous : Command::Next;
}

std::vector<Button*> PageNavigation::Choices() const {
    std::vector<Button*> choices;
    if (PopupController* popups = Popups(); popups && popups->IsPopupActive()) {
        if (Popup* popup = popups->ActivePopup(); popup && !popup->IsHiding())
            PressableButtonsUnder(*popup->GetGameObject(), choices);
        // Returned even when empty, so a popup that is closing never passes input to the page
        // beneath.
        return choices;
    }
    for (PowerUpUI* page : EnabledInScene<PowerUpUI>())
        if (page->IsOpen()) PressableButtonsUnder(*page->GetGameObject(), choices);
    if (!choices.empty()) return choices;
    for (EndGamePage* page : EnabledInScene<EndGamePage>())
        if (page->IsShown()) PressableButtonsUnder(*page->GetGameObject(), choices);
    return choices;
}

void PageNavigation::Select(Button* button) {
    // The old button gets its normal size back before the reference changes; afterwards nothing
    // would point to it.
    if (Button* old = _selected.Get(); old && old != button) old->GetTransform().SetLocalScale(glm::vec3(1.0f));
    _selected = button;
    if (button) button->GetTransform().SetLocalScale(glm::vec3(kHighlightScale));
}

void PageNavigation::Update() {
    // The options page reads its own keys, and its closing Escape is not a new pause.
    if (OptionsPage::TakesInput()) return;
    // Read even when there is nothing to choose, so that the stick's centred state stays current
    // between pages.
    const Command command = ReadCommand();
    const std::vector<Button*> choices = Choices();
    if (choices.empty()) {
        Select(nullptr);
        // Escape on the planet pauses, as the pause button does.
        GameController* game = GameController::Instance.Get();
        if (command == Command::Back && game && game->CurrentState() == GameState::Playing)
            if (PopupController* popups = Popups()) popups->ShowPausePopup();
        return;
    }
    auto at = std::find(choices.begin(), choices.end(), _selected.Get());
    // The selected button is gone or a page has just opened, so the first one is taken. The
    // command still applies in this update: Next on a fresh page lands on the second button.
    if (at == choices.end()) {
        Select(choices.front());
        at = choices.begin();
    }
    const int count = static_cast<int>(choices.size());
    const int index = static_cast<int>(at - choices.begin());
    switch (command) {
        case Command::Previous:
            // Adding count keeps the left side of the remainder from going negative: from index 0
            // of 3, (0 + 3 - 1) % 3 = 2, the last button.
            Select(choices[static_cast<std::size_t>((index + count - 1) % count)]);
            break;
        case Command::Next:
            Select(choices[static_cast<std::size_t>((index + 1) % count)]);
            break;
        case Command::Press:
            if (Button* b = _selected.Get()) b->OnClick.Raise();
            break;
        case Command::Back:
            // Closes a popup, but on the level-up page it takes the first card and on the end page
            // it presses replay, whatever is selected.
            OpenPage::PressFirstChoice();
            break;
        case Command::None:
            break;
    }
}

}  // namespace tavrill

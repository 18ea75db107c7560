/*
 * Builds the options page and turns clicks, keys and gamepad input into option changes. Awake
 * makes one line per entry of Rows, and Rows and _lines share their indices from then on. Clicks,
 * keys and pads end in Press, which edits a copy of the options, hands it to GameOptions and
 * refreshes the lines. ControlOf decides from the option's name how a row behaves, so Press and
 * ValueText agree on it. Input is read only while the page is open.
 */
#include "game/options/OptionsPage.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guide/FirstSessionGuide.h"
#include "game/options/GameOptions.h"
#include "game/ui/SceneSearch.h"

namespace tavrill {

namespace {

// A numeric option, named by member pointer so that one code path serves all sliders.
struct Slider {
    float PlayerOptions::*member;
    float min, max, step;
};
struct Switch {
    bool PlayerOptions::*member;
    const char* on;
    const char* off;
};
struct FrameCap {};
struct Action {};
using Control = std::variant<Slider, Switch, FrameCap, Action>;

// Maps an option name to its control. The slider ranges match those in PlayerOptions::Clamp, so a
// step that is allowed here is not cut back by Set. An unknown name falls through to Action, which
// Press reports and ValueText shows as empty.
Control ControlOf(const std::string& option) {
    using O = PlayerOptions;
    if (option == "MusicVolume") return Slider{&O::MusicVolume, 0.0f, 1.0f, 0.1f};
    if (option == "EffectsVolume") return Slider{&O::EffectsVolume, 0.0f, 1.0f, 0.1f};
    if (option == "VibrationStrength") return Slider{&O::VibrationStrength, 0.0f, 1.0f, 0.1f};
    if (option == "JoystickSize") return Slider{&O::JoystickSize, 0.5f, 1.5f, 0.1f};
    if (option == "DeadZone") return Slider{&O::DeadZone, 0.0f, 0.5f, 0.05f};
    if (option == "InterfaceScale") return Slider{&O::InterfaceScale, 0.75f, 1.5f, 0.05f};
    if (option == "FloatingJoystick") return Switch{&O::FloatingJoystick, "Floating", "Fixed"};
    if (option == "LeftHanded") return Switch{&O::LeftHanded, "On", "Off"};
    if (option == "ColourBlindPalette") return Switch{&O::ColourBlindPalette, "On", "Off"};
    if (option == "PauseInBackground") return Switch{&O::PauseInBackground, "On", "Off"};
    if (option == "FullScreen") return Switch{&O::FullScreen, "On", "Off"};
    if (option == "FrameRate") return FrameCap{};
    return Action{};
}

bool IsSlider(const std::string& option) { return std::holds_alternative<Slider>(ControlOf(option)); }

// Rounded, not truncated, so a float just under 15 still reads "15 %".
std::string Percent(float value) { return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + " %"; }

// Accepts null, so it can take the result of Child directly when a template lacks that child.
Text* TextOf(GameObject* object) { return object ? object->GetComponentInChildren<Text>(true) : nullptr; }

GameObject* Child(GameObject& root, const char* name) {
    Transform* t = root.GetTransform().Find(name);
    return t ? t->GetGameObject() : nullptr;
}

bool AnyPadPressed(const Input& input, GamepadButton button) {
    for (int pad : input.Gamepads())
        if (input.WasGamepadButtonPressed(pad, button)) return true;
    return false;
}

}  // namespace

void OptionsPage::Awake() {
    BuildLines();
    if (Canvas) Canvas->SetEnabled(false);
}

void OptionsPage::BuildLines() {
    if (!RowTemplate || !RowsParent) return;
    RowTemplate->SetActive(false);
    // Centres the rows on the parent: three rows 92 apart sit at 92, 0 and -92.
    const float top = static_cast<float>(Rows.size() - 1) * RowHeight * 0.5f;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        GameObject* root = Instantiate(*RowTemplate, &RowsParent->GetTransform());
        root->SetName("Row " + Rows[i].Option);
        root->SetActive(true);
        if (auto* rect = root->GetComponent<RectTransform>())
            rect->SetAnchoredPosition({0.0f, top - static_cast<float>(i) * RowHeight});
        if (Text* label = TextOf(Child(*root, "Label"))) label->SetContent(Rows[i].Label);
        Line line;
        line.root = root;
        line.value = TextOf(Child(*root, "Value"));
        line.focus = Child(*root, "Focus");
        const bool slider = IsSlider(Rows[i].Option);
        // The step each button passes to Press; 0 is the tap on the value.
        const std::pair<const char*, int> buttons[] = {{"Value", 0}, {"Less", -1}, {"More", 1}};
        for (auto [name, step] : buttons) {
            GameObject* object = Child(*root, name);
            if (!object) continue;
            // Less and More show only on slider rows, while the value button stays on every row.
            if (step != 0) object->SetActive(slider);
            // The handler copies i and step, since both loops are over by the time a click comes.
            // It moves the focus first, so the refresh in Press highlights the clicked row.
            if (auto* button = object->GetComponent<Button>())
                line.clicks.push_back(button->OnClick.Subscribe([this, i, step = step] {
                    _focus = i;
                    Press(i, step);
                }));
        }
        _lines.push_back(std::move(line));
    }
}

void OptionsPage::Open() {
    // With the matching check in Close, this keeps PauseLevel in strict pairs: one true, then one
    // false.
    if (_isOpen) return;
    _isOpen = true;
    _focus = 0;
    if (Canvas) Canvas->SetEnabled(true);
    Refresh();
    PauseLevel.Raise(true);
}

void OptionsPage::Close() {
    if (!_isOpen) return;
    _isOpen = false;
    if (Canvas) Canvas->SetEnabled(false);
    PauseLevel.Raise(false);
}

void OptionsPage::Press(std::size_t row, int step) {
    if (row >= Rows.size()) return;
    const std::string& option = Rows[row].Option;
    // Back and ResetGuide are no members of PlayerOptions, so they are handled before ControlOf
    // and never reach Set.
    if (option == "Back") return Close();
    if (option == "ResetGuide") {
        FirstSessionGuide::ResetGuide();
        // ResetGuide covers the next session; guides already running in the scene have to be
        // restarted one by one.
        for (FirstSessionGuide* guide : EnabledInScene<FirstSessionGuide>()) guide->Restart();
        Refresh();
        return;
    }
    // A copy: the stored options change only through Set, which also clamps, saves and announces
    // them.
    PlayerOptions options = GameOptions::Current().Values();
    const Control control = ControlOf(option);
    if (const auto* slider = std::get_if<Slider>(&control)) {
        float& value = options.*(slider->member);
        // A tap on the value steps up and wraps round, so one button can reach every setting.
        float next = value + slider->step * static_cast<float>(step == 0 ? 1 : step);
        // Only a tap wraps: volume 1.0 steps to 1.1 and returns to 0, while "+" stays at 1.0. The
        // 1e-4 margin keeps a float error from wrapping a step that lands on the maximum.
        if (step == 0 && next > slider->max + 1e-4f) next = slider->min;
        // Snapping to a whole number of steps stops rounding errors from adding up over many
        // presses.
        value = std::clamp(std::round(next / slider->step) * slider->step, slider->min, slider->max);
    } else if (const auto* toggle = std::get_if<Switch>(&control)) {
        options.*(toggle->member) = !(options.*(toggle->member));
    } else if (std::holds_alternative<FrameCap>(control)) {
        options.FrameRate = options.FrameRate == 60 ? 30 : 60;
    } else {
        Log::Warning("OptionsPage: no option named '", option, "'");
        return;
    }
    GameOptions::Current().Set(options);
    Refresh();
}

std::string OptionsPage::ValueText(std::size_t row) const {
    if (row >= Rows.size()) return {};
    const std::string& option = Rows[row].Option;
    if (option == "Back") return "Close";
    if (option == "ResetGuide") return "Reset";
    const PlayerOptions& options = GameOptions::Current().Values();
    const Control control = ControlOf(option);
    if (const auto* slider = std::get_if<Slider>(&control)) return Percent(options.*(slider->member));
    if (const auto* toggle = std::get_if<Switch>(&control)) return options.*(toggle->member) ? toggle->on : toggle->off;
    if (std::holds_alternative<FrameCap>(control)) return std::to_string(options.FrameRate) + " fps";
    return {};
}

void OptionsPage::Refresh() {
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (Text* value = _lines[i].value.Get()) value->SetContent(ValueText(i));
        if (GameObject* focus = _lines[i].focus.Get()) focus->SetActive(i == _focus);
    }
}

void OptionsPage::MoveFocus(int by) {
    if (_lines.empty()) return;
    const int n = static_cast<int>(_lines.size());
    // The second +n is needed because % keeps the sign in C++: with 12 lines, going up from 0
    // gives -1, then 11.
    _focus = static_cast<std::size_t>(((static_cast<int>(_focus) + by) % n + n) % n);
    Refresh();
}

bool OptionsPage::TakesInput() {
    for (OptionsPage* page : EnabledInScene<OptionsPage>())
        if (page->IsOpen()) return true;
    // Still true in the frame the page closes, so the key press that closed it does not also act
    // on another page.
    return _openFrame == Time::FrameCount();
}

void OptionsPage::Update() {
    if (!_isOpen) return;
    // Recorded before any input is handled, because Close may run later in this same call.
    _openFrame = Time::FrameCount();
    if (Input::Current().WasKeyPressed(Key::Escape)) return Close();
    HandleKeys();
}

void OptionsPage::HandleKeys() {
    const Input& input = Input::Current();
    auto pressed = [&](Key a, Key b, GamepadButton pad) {
        return input.WasKeyPressed(a) || input.WasKeyPressed(b) || AnyPadPressed(input, pad);
    };
    if (AnyPadPressed(input, GamepadButton::East)) return Close();
    if (pressed(Key::Up, Key::W, GamepadButton::DpadUp)) MoveFocus(-1);
    if (pressed(Key::Down, Key::S, GamepadButton::DpadDown)) MoveFocus(1);
    // Left and right step a slider, but on other rows both count as a tap, so either one flips a
    // switch.
    if (pressed(Key::Left, Key::A, GamepadButton::DpadLeft)) Press(_focus, IsSlider(Rows[_focus].Option) ? -1 : 0);
    if (pressed(Key::Right, Key::D, GamepadButton::DpadRight)) Press(_focus, IsSlider(Rows[_focus].Option) ? 1 : 0);
    if (pressed(Key::Enter, Key::Space, GamepadButton::South)) Press(_focus, 0);
    // The left stick steps like the d-pad, once per push and then every 0.25 s while held.
    const glm::vec2 stick = input.StrongestLeftStick();
    _stickRepeat -= Time::DeltaTime();
    // Letting the stick go clears the wait, so the next push acts at once.
    if (glm::length(stick) < 0.5f) {
        _stickRepeat = 0.0f;
        return;
    }
    // The first push finds the timer at or below zero and steps immediately; a held stick then
    // waits for 0.25 s to run down.
    if (_stickRepeat > 0.0f) return;
    _stickRepeat = 0.25f;
    // The larger axis wins, so a slanted push does one thing. Sideways pushes do nothing on rows
    // without a slider, unlike the d-pad.
    if (std::abs(stick.y) > std::abs(stick.x))
        MoveFocus(stick.y > 0.0f ? 1 : -1);  // the stick's y runs down
    else if (IsSlider(Rows[_focus].Option))
        Press(_focus, stick.x > 0.0f ? 1 : -1);
}

}  // namespace tavrill

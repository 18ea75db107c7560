/*
 * Connects the settings popup's buttons and level field to their handlers in Awake, then fills in
 * the switches, test group and nickname in Start. A typed level is checked, stored in the user
 * controller and followed by a game restart.
 */
#include "game/ui/SettingsPopup.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/ui/PopupController.h"
#include "game/ui/UiButtons.h"

namespace tavrill {

void SettingsPopup::Awake() {
    OnClick(_subscriptions, CloseButton, [this] { OnCloseButtonClicked(); });
    OnClick(_subscriptions, SoundButton, [this] { OnAudioClicked(); });
    OnClick(_subscriptions, VibrationButton, [this] { OnVibrateButtonClicked(); });
    if (tavrill::InputField* field = InputField.Get()) {
        // Only whole numbers can be typed into the level field.
        field->SetContentType(InputContentType::IntegerNumber);
        field->SetCharacterLimit(4);
        if (InputFieldText) field->SetTextComponent(InputFieldText.Get());
        if (InputFieldPlaceholder) field->SetPlaceholder(InputFieldPlaceholder.Get());
        _subscriptions.push_back(field->OnEndEdit.Subscribe([this](const std::string& text) { OnLevelChanged(text); }));
    }
}

void SettingsPopup::Start() {
    // Has to come first: the lines below read the references it fills, and without them both
    // switches would be drawn as on.
    CacheControllers();
    DrawSwitches();
    const bool abEnabled = _userController && _userController->GetAbTestEnabled();
    if (AbGroupText) AbGroupText->SetContent(abEnabled ? "AB GROUP: 1" : "AB GROUP: 0");
    if (NicknameText && _userController) NicknameText->SetContent(_userController->GetNickname());
}

void SettingsPopup::Close() {
    // Stops a second click during the hide from running _onComplete again.
    if (IsHiding()) return;
    if (_onComplete) _onComplete();
    if (PopupController* popups = Popups()) popups->CloseActivePopup(true);
}

void SettingsPopup::OnCloseButtonClicked() {
    PlayClick();
    Close();
}

void SettingsPopup::OnReplayButtonClicked() { Close(); }

void SettingsPopup::OnNicknameButtonClicked() {
    PlayClick();
    Close();
}

void SettingsPopup::OnSupportButtonClicked() { Close(); }

void SettingsPopup::OnLevelChanged(const std::string& text) {
    Log::Info("OnLevelChanged: ", text);
    int level = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, level);
    // from_chars stops at the first character it can't use, so "12a" fails the ptr check, while an
    // overflow sets ec. "-3" parses and is turned away by the sign test; 0 is accepted.
    if (text.empty() || ec != std::errc() || ptr != end || level < 0) return;
    ControllerManager* registry = ControllerManager::Instance.Get();
    if (!registry || !registry->UserController) return;
    // The level is stored before the restart, so the restarted game finds the new number.
    registry->UserController->SetLevel(level);
    registry->RestartGame();
}

}  // namespace tavrill

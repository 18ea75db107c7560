/*
 * Fills in the hero's five skill levels when the popup is initialised and pauses the level until
 * the close button is pressed. The levels are read once, in Init.
 */
#include "game/ui/PlayerSkillLevelPopup.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/ui/PopupController.h"
#include "game/ui/UiButtons.h"

namespace tavrill {

namespace {
// A label that is not set is skipped, so the others still get their text.
void SetLevel(const ObjectRef<Text>& label, int level) {
    if (Text* text = label.Get()) text->SetContent("Lvl " + std::to_string(level));
}
}  // namespace

void PlayerSkillLevelPopup::Awake() {
    OnClick(_subscriptions, CloseButton, [this] { OnCloseButtonClicked(); });
}

void PlayerSkillLevelPopup::Init(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
    // Without a user controller the labels keep the text they had, but the level is still paused
    // below.
    if (UserController* user = _userController.Get()) {
        SetLevel(AxeLevelText, user->GetWoodCuttingLevel());
        SetLevel(PickaxeLevelText, user->GetStoneMiningLevel());
        SetLevel(StrenghtLevelText, user->GetStrengthLevel());
        SetLevel(AgilityLevelText, user->GetAgilityLevel());
        SetLevel(PowerLevelText, user->GetPowerLevel());
    }
    PauseLevel.Raise(true);
}

void PlayerSkillLevelPopup::OnCloseButtonClicked() {
    // A press while the popup is already hiding must not raise PauseLevel a second time.
    if (IsHiding()) return;
    PauseLevel.Raise(false);
    if (PopupController* popups = Popups()) popups->CloseActivePopup(true);
}

}  // namespace tavrill

/*
 * Wires the pause popup's buttons and tells listeners through PauseLevel when to hold the level:
 * true from Init, false from the close button. The click handlers here do nothing while the popup
 * is already hiding, so a second press can't close it twice.
 */
#include "game/ui/PausePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameController.h"
#include "game/options/OptionsPage.h"
#include "game/progress/UserController.h"
#include "game/ui/PopupController.h"
#include "game/ui/SceneSearch.h"
#include "game/ui/UiButtons.h"

namespace tavrill {

void PausePopup::Init(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    PauseLevel.Raise(true);
}

void PausePopup::Awake() {
    OnClick(_subscriptions, CloseButton, [this] { OnCloseButtonClicked(); });
    OnClick(_subscriptions, HomeButton, [this] { OnHomeButtonClicked(); });
    OnClick(_subscriptions, OptionsButton, [this] { OnOptionsButtonClicked(); });
    OnClick(_subscriptions, SoundButton, [this] { OnAudioClicked(); });
    OnClick(_subscriptions, VibrationButton, [this] { OnVibrateButtonClicked(); });
}

void PausePopup::Start() {
    CacheControllers();
    // Without a user controller the hero counts as outside a dungeon and the button is hidden.
    // CacheControllers has to run first.
    if (HomeButton) HomeButton->GetGameObject()->SetActive(_userController && _userController->IsInDungeon());
    DrawSwitches();
}

void PausePopup::OnCloseButtonClicked() {
    if (IsHiding()) return;
    PlayClick();
    PauseLevel.Raise(false);
    if (PopupController* popups = Popups()) popups->CloseActivePopup(true);
}

void PausePopup::OnOptionsButtonClicked() {
    if (IsHiding()) return;
    // Closing comes first, so its PauseLevel false goes out before the options page opens and
    // holds the game in turn.
    OnCloseButtonClicked();
    for (OptionsPage* page : CollectInScene<OptionsPage>()) page->Open();
}

void PausePopup::OnHomeButtonClicked() {
    if (IsHiding()) return;
    PlayClick();
    if (GameController* game = GameController::Instance.Get()) game->LoadLevel();
    if (PopupController* popups = Popups()) popups->CloseActivePopup(true);
}

}  // namespace tavrill

/*
 * Answers what page is on screen and presses its first choice on request. It holds no state: each
 * call asks the popup controller and searches the scene's enabled pages afresh. Name and
 * PressFirstChoice both look at popups first, then the level-up page, and the end page last, so a
 * popup over a page is the one reported and answered.
 */
#include "game/ui/OpenPage.h"

#include "engine/core/GameObject.h"
#include "game/creative/PowerupUICreative.h"
#include "game/ui/EndGamePage.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PiggyBankPopup.h"
#include "game/ui/PlayerSkillLevelPopup.h"
#include "game/ui/PopupController.h"
#include "game/ui/PowerUpUI.h"
#include "game/ui/RateUsPopup.h"
#include "game/ui/SceneSearch.h"
#include "game/ui/SettingsPopup.h"

namespace tavrill {

// Pages hide by fading out: an open one is always an enabled one.
namespace {
PowerUpUI* OpenPowerUpPage() {
    for (PowerUpUI* page : EnabledInScene<PowerUpUI>())
        if (page->IsOpen()) return page;
    return nullptr;
}
EndGamePage* ShownEndPage() {
    for (EndGamePage* page : EnabledInScene<EndGamePage>())
        if (page->IsShown()) return page;
    return nullptr;
}
}  // namespace

std::string OpenPage::Name() {
    if (PopupController* popups = Popups(); popups && popups->IsPopupActive()) return popups->ActivePopupName();
    if (OpenPowerUpPage()) return "PowerUp";
    // The creative card is only named: PressFirstChoice has no branch for it.
    for (PowerupUICreative* card : EnabledInScene<PowerupUICreative>())
        if (card->IsOpen()) return "PowerupUICreative";
    if (EndGamePage* page = ShownEndPage()) return page->Won() ? "Win" : "Lose";
    return {};
}

std::vector<PowerUpType> OpenPage::OfferedPowerUps() {
    PowerUpUI* page = OpenPowerUpPage();
    return page ? page->Offers() : std::vector<PowerUpType>{};
}

bool OpenPage::PressFirstChoice() {
    if (PopupController* popups = Popups(); popups && popups->IsPopupActive()) {
        Popup* popup = popups->ActivePopup();
        // A popup already on its way out can't be answered again, and the page beneath it isn't
        // pressed in its place.
        if (!popup || popup->IsHiding()) return false;
        GameObject& o = *popup->GetGameObject();
        // The close handlers are called on the concrete types, so a new kind of popup needs its
        // own branch here.
        if (auto* p = o.GetComponent<PausePopup>())
            p->OnCloseButtonClicked();
        else if (auto* s = o.GetComponent<SettingsPopup>())
            s->OnCloseButtonClicked();
        else if (auto* r = o.GetComponent<RateUsPopup>())
            r->OnLaterButtonClicked();
        else if (auto* k = o.GetComponent<PlayerSkillLevelPopup>())
            k->OnCloseButtonClicked();
        else if (auto* b = o.GetComponent<PiggyBankPopup>())
            b->OnCloseButtonClicked();
        return true;
    }
    if (PowerUpUI* page = OpenPowerUpPage()) {
        page->OnPowerUp1Clicked();
        return true;
    }
    if (EndGamePage* page = ShownEndPage()) {
        page->OnReplayClick();
        return true;
    }
    return false;
}

}  // namespace tavrill

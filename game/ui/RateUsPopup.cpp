/*
 * Turns star taps into a rating and routes it. Each star raises its own id; the popup lights the
 * stars up to that id, counts them and enables the rate button. Init must run before the popup is
 * used, since it wires the stars and stores the callback that both buttons end in.
 */
#include "game/ui/RateUsPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/StorePage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/ui/PopupController.h"
#include "game/ui/UiButtons.h"

namespace tavrill {

void RateUsStarBehaviour::Awake() {
    OnClick(_subscriptions, StarButton, [this] { StarClicked.Raise(StarId); });
}

// A star that was switched off comes back unlit.
void RateUsStarBehaviour::OnDisable() { SetLit(false); }

void RateUsStarBehaviour::SetLit(bool lit) {
    if (StarImage) StarImage->GetGameObject()->SetActive(lit);
}

void RateUsPopup::Awake() {
    OnClick(_subscriptions, _rateButton, [this] { OnRateButtonClicked(); });
    OnClick(_subscriptions, LaterButton, [this] { OnLaterButtonClicked(); });
    // The rate button waits for the first star.
    if (_rateButton) _rateButton->SetInteractable(false);
}

void RateUsPopup::Init(std::function<void()> onComplete) {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _audioController = registry->AudioController;
        _configController = registry->ConfigController;
        _userController = registry->UserController;
    }
    // The callback is static, so all instances share the one from the latest Init.
    _onComplete = std::move(onComplete);
    for (auto& star : _rateUsStars)
        if (RateUsStarBehaviour* s = star.Get())
            _subscriptions.push_back(s->StarClicked.Subscribe([this](int id) { OnRateUsStarClicked(id); }));
    // Set on opening, whether or not the player goes on to rate.
    if (_userController) _userController->IsRateUsRequestedCurrentSession = true;
}

void RateUsPopup::OnRateUsStarClicked(int starId) {
    Log::Info("Star Id : ", starId);
    // Recounted on each tap, so a lower star reduces the rating: with ids 1 to 5, tapping 4 and
    // then 2 gives 2.
    _rateValue = 0;
    for (auto& star : _rateUsStars)
        if (RateUsStarBehaviour* s = star.Get()) {
            const bool lit = s->StarId <= starId;
            s->SetLit(lit);
            if (lit) ++_rateValue;
        }
    if (_audioController) _audioController->PlayAudioClick();
    if (_rateButton) _rateButton->SetInteractable(true);
}

void RateUsPopup::OnRateButtonClicked() {
    // A press while the popup is already closing must not finish it twice.
    if (IsHiding() || _rateValue < 1) return;
    if (_audioController) _audioController->PlayAudioClick();
    PopupController* popups = Popups();
    std::function<void()> onComplete = _onComplete;
    UserController* user = _userController.Get();
    // A rating of 4 or 5 opens the store, and onComplete runs at once. For 1 to 3 it is handed to
    // CloseActivePopup, to run after the fade.
    if (_rateValue > 3) {
        if (popups) popups->CloseActivePopup(true);
        if (Engine::HasCurrent())
            if (StorePage* store = Engine::Current().FindService<StorePage>()) static_cast<void>(store->Open());
        if (user) user->SetRateUsSubmitted(true);
        if (onComplete) onComplete();
        return;
    }
    if (popups)
        popups->CloseActivePopup(true, onComplete);
    else if (onComplete)
        onComplete();
    if (user) user->SetRateUsSubmitted(true);
}

// Ends in the same callback as a low rating, but leaves the submitted mark untouched.
void RateUsPopup::OnLaterButtonClicked() {
    if (IsHiding()) return;
    if (PopupController* popups = Popups())
        popups->CloseActivePopup(true, _onComplete);
    else if (_onComplete)
        _onComplete();
}

}  // namespace tavrill

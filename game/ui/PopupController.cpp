/*
 * Runs popups through a single path. Each Show method hands Open a template and a small init
 * callback; Open closes whatever is active and, once that has faded out, instantiates the
 * template, initialises it and shows it. _activePopup is the popup on screen and _hiddenPopup one
 * parked by HideActivePopup, which returns when a later popup has closed and nothing took its
 * place. Much of this runs in callbacks, so state can change between a call and its effect.
 */
#include "game/ui/PopupController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ControllerManager.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/ui/PausePopup.h"
#include "game/ui/PiggyBankPopup.h"
#include "game/ui/PlayerSkillLevelPopup.h"
#include "game/ui/RateUsPopup.h"
#include "game/ui/SettingsPopup.h"

namespace tavrill {

namespace {

// Does nothing when the registry or its analytics controller is missing, so popups work without
// telemetry.
void Breadcrumb(const char* line) {
    if (ControllerManager* registry = ControllerManager::Instance.Get())
        if (AnalyticsController* analytics = registry->AnalyticsController.Get()) analytics->SendCrashlyticsLog(line);
}

template <class P>
P* PopupOn(GameObject& object) {
    return object.GetComponent<P>();
}

}  // namespace

PopupController* Popups() {
    ControllerManager* registry = ControllerManager::Instance.Get();
    return registry ? registry->PopupController.Get() : nullptr;
}

void PopupController::Start() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _analyticsController = registry->AnalyticsController;
    }
    SetDark(false);
}

std::string PopupController::ActivePopupName() const {
    Popup* popup = _activePopup.Get();
    return popup ? popup->GetGameObject()->Name() : std::string();
}

void PopupController::SetDark(bool shown) {
    if (DarkImage) DarkImage->GetGameObject()->SetActive(shown);
}

void PopupController::ShowPausePopup(std::function<void()> onComplete) {
    // closeDark is false, which leaves the dark image as it is while a previous popup closes, so
    // it stays on between two dark popups.
    Open(PausePopup.Get(), false, true, true, [onComplete](GameObject& o) {
        if (auto* p = PopupOn<tavrill::PausePopup>(o)) p->Init(onComplete);
    });
}

void PopupController::ShowSettingsPopup(std::function<void()> onComplete) {
    Open(SettingsPopup.Get(), false, true, true, [onComplete](GameObject& o) {
        if (auto* p = PopupOn<tavrill::SettingsPopup>(o)) p->_onComplete = onComplete;
    });
}

void PopupController::ShowPiggyBankPopup(std::function<void()> onComplete) {
    Open(PiggyBankPopup.Get(), false, true, true, [onComplete](GameObject& o) {
        if (auto* p = PopupOn<tavrill::PiggyBankPopup>(o)) p->Init(onComplete);
    });
}

void PopupController::ShowPlayerSkillLevelPopup(std::function<void()> onComplete) {
    Open(PlayerSkillLevelPopup.Get(), true, true, true, [onComplete](GameObject& o) {
        if (auto* p = PopupOn<tavrill::PlayerSkillLevelPopup>(o)) p->Init(onComplete);
    });
}

void PopupController::ShowRateUsPopup(std::function<void()> onComplete) {
    // No dark image and no scaling: this popup only fades in.
    Open(RateUsPopup.Get(), false, false, false, [onComplete](GameObject& o) {
        if (auto* p = PopupOn<tavrill::RateUsPopup>(o)) p->Init(onComplete);
    });
}

void PopupController::Open(GameObject* prefab, bool closeDark, bool dark, bool scale, Init init) {
    // Numbers this request; the callback below compares it after the wait. If request 1 is still
    // waiting when request 2 arrives, 1 no longer matches and opens nothing.
    const int request = ++_openRequest;
    ObjectRef<GameObject> prefabRef(prefab);
    CloseActivePopup(closeDark, [this, request, prefabRef, dark, scale, init] {
        if (request != _openRequest) return;
        GameObject* prefab = prefabRef.Get();
        if (!prefab) return;
        SetDark(dark);
        Transform* parent = PopupCanvas ? &PopupCanvas->GetTransform() : &GetTransform();
        GameObject* object = Instantiate(*prefab, parent);
        // ActivePopupName reports this name, so the instance must carry its template's.
        object->SetName(prefab->Name());
        object->SetActive(true);
        Popup* popup = object->GetComponent<Popup>();
        if (!popup) {
            Destroy(object);
            return;
        }
        init(*object);
        // Popup::Show scales towards 1 from the current scale and does not reset it, so the zero
        // start is set here.
        if (scale) object->GetTransform().SetLocalScale(glm::vec3(0.0f));
        _activePopup = popup;
        popup->Show(scale);
    });
}

void PopupController::CloseActivePopup(bool closeDark, std::function<void()> onComplete) {
    Breadcrumb("CloseActivePopup");
    Popup* popup = _activePopup.Get();
    // With nothing to close, the callback runs before this method returns.
    if (!popup) {
        if (closeDark) SetDark(false);
        if (onComplete) onComplete();
        return;
    }
    ObjectRef<Popup> closing(popup);
    popup->Hide(
        [this, closing, closeDark, onComplete = std::move(onComplete)] {
            // Cleared before onComplete, so that a popup opened from there finds nothing to close
            // and opens at once. The parked popup then stays parked, because _activePopup is set
            // again by the time it is checked.
            if (_activePopup.Get() == closing.Get()) _activePopup = nullptr;
            if (closeDark) SetDark(false);
            if (onComplete) onComplete();
            if (Popup* parked = _hiddenPopup.Get(); parked && !_activePopup) {
                _hiddenPopup = nullptr;
                _activePopup = parked;
                parked->Show(true);
            }
        },
        true);
}

void PopupController::HideActivePopup(std::function<void()> onComplete) {
    Popup* popup = _activePopup.Get();
    if (!popup) {
        if (onComplete) onComplete();
        return;
    }
    ObjectRef<Popup> hiding(popup);
    popup->Hide(
        [this, hiding, onComplete = std::move(onComplete)] {
            // Hide was told not to destroy, so the object lives on and can be shown again.
            _hiddenPopup = hiding;
            if (_activePopup.Get() == hiding.Get()) _activePopup = nullptr;
            if (onComplete) onComplete();
        },
        false);
}

// Removes the popup without a fade, and does not bring back a parked one.
void PopupController::KillActivePopup() {
    Breadcrumb("KillActivePopup");
    if (Popup* popup = _activePopup.Get()) {
        SetDark(false);
        popup->Kill();
        _activePopup = nullptr;
    }
}

}  // namespace tavrill

#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class AnalyticsController;
class GameObject;
class Image;
class Popup;
class RectTransform;
class UserController;

// Opens the modal popups from their templates on one popup canvas behind a
// dark image, keeps at most one on screen, closes it with its animation
// before the next opens, and can park one while another is shown.
class PopupController : public Component {
public:
    ObjectRef<RectTransform> PopupCanvas;
    ObjectRef<Image> DarkImage;
    ObjectRef<GameObject> RateUsPopup;
    ObjectRef<GameObject> SettingsPopup;
    ObjectRef<GameObject> PausePopup;
    ObjectRef<GameObject> PlayerSkillLevelPopup;
    ObjectRef<GameObject> PiggyBankPopup;

    void Start() override;

    void ShowPausePopup(std::function<void()> onComplete = {});
    void ShowSettingsPopup(std::function<void()> onComplete = {});
    void ShowPiggyBankPopup(std::function<void()> onComplete = {});
    void ShowPlayerSkillLevelPopup(std::function<void()> onComplete = {});
    void ShowRateUsPopup(std::function<void()> onComplete = {});

    void CloseActivePopup(bool closeDark, std::function<void()> onComplete = {});
    void HideActivePopup(std::function<void()> onComplete = {});
    void KillActivePopup();
    bool IsPopupActive() const { return static_cast<bool>(_activePopup); }
    Popup* ActivePopup() const { return _activePopup.Get(); }
    // The template name of the popup on screen, or empty.
    std::string ActivePopupName() const;
    void SetDark(bool shown);

private:
    using Init = std::function<void(GameObject&)>;
    void Open(GameObject* prefab, bool closeDark, bool dark, bool scale, Init init);

    ObjectRef<Popup> _activePopup;
    ObjectRef<Popup> _hiddenPopup;
    ObjectRef<tavrill::UserController> _userController;
    ObjectRef<tavrill::AnalyticsController> _analyticsController;
    int _openRequest = 0;  // a newer request while the previous popup closes wins
};

// The registry's popup controller, or null.
PopupController* Popups();

}  // namespace tavrill

#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/Popup.h"

namespace tavrill {

class Button;
class CanvasGroup;
class Text;
class UserController;

// The hero's five permanent skill levels; the level stands still while it is open.
class PlayerSkillLevelPopup : public Popup {
public:
    static inline Event<bool> PauseLevel;

    ObjectRef<Text> AxeLevelText;
    ObjectRef<Text> PickaxeLevelText;
    ObjectRef<Text> StrenghtLevelText;
    ObjectRef<Text> AgilityLevelText;
    ObjectRef<Text> PowerLevelText;
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<Button> CloseButton;

    void Awake() override;
    void Init(std::function<void()> onComplete);
    void OnCloseButtonClicked();

private:
    std::function<void()> _onComplete;  // kept; closing does not call it
    ObjectRef<tavrill::UserController> _userController;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

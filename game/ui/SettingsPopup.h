#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/SwitchesPopup.h"

namespace tavrill {

class Button;
class CanvasGroup;
class GameObject;
class InputField;
class Text;

// The sound and vibration switches, the player's nickname and test group, and
// a developer field that jumps to a level.
class SettingsPopup : public SwitchesPopup {
public:
    ObjectRef<tavrill::CanvasGroup> CanvasGroup;
    ObjectRef<Button> DevButton;
    ObjectRef<tavrill::InputField> InputField;
    ObjectRef<Text> InputFieldText;         // shows the typed level
    ObjectRef<Text> InputFieldPlaceholder;  // shows while nothing is typed
    ObjectRef<GameObject> LevelChangeParent;
    ObjectRef<Text> AbGroupText;
    ObjectRef<Text> NicknameText;
    ObjectRef<Button> CloseButton;
    ObjectRef<Button> SoundButton;
    ObjectRef<Button> VibrationButton;
    std::function<void()> _onComplete;

    void Awake() override;
    void Start() override;
    void OnCloseButtonClicked();
    void OnReplayButtonClicked();
    void OnNicknameButtonClicked();
    void OnSupportButtonClicked();
    void OnLevelChanged(const std::string& text);

protected:
    KnobX KnobPositions() const override { return {-43.1f, 43.1f, 41.1f}; }

private:
    void Close();
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

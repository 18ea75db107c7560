#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "game/ui/SwitchesPopup.h"

namespace tavrill {

class Button;

// Stops the level while it is open: the sound and vibration switches, a close
// button, a button to the player's options page and, inside a dungeon, a home
// button that reloads the saved level.
class PausePopup : public SwitchesPopup {
public:
    static inline Event<bool> PauseLevel;

    ObjectRef<Button> HomeButton;
    ObjectRef<Button> OptionsButton;
    ObjectRef<Button> CloseButton;
    ObjectRef<Button> SoundButton;
    ObjectRef<Button> VibrationButton;

    void Init(std::function<void()> onComplete);
    void Awake() override;
    void Start() override;
    void OnCloseButtonClicked();
    void OnHomeButtonClicked();
    // Closes this popup and opens the options page, which holds the game itself.
    void OnOptionsButtonClicked();

private:
    std::function<void()> _onComplete;
    std::vector<Subscription> _subscriptions;
};

}  // namespace tavrill

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class AudioController;
class GameObject;
class UnlockEvent;

// An area of the planet that grows out of the ground when the unlock event
// guarding it completes. A land without an unlock event is open from the start.
class Land : public Component {
public:
    static inline Event<Land*> LandUnlocked;
    static constexpr float kRevealRiseDelay = 0.6f;    // seconds: the camera is nearly there
    static constexpr float kRevealRiseSeconds = 1.1f;  // the out-back rise from under the sea

    ObjectRef<GameObject> SpawnPoint;        // where the hero starts on this land
    ObjectRef<GameObject> TeleportGateGold;  // the gold-dungeon gate standing here, shown with the land
    int LandNo = 0;                          // saved in the planet's unlocked lands
    ObjectRef<tavrill::UnlockEvent> UnlockEvent;
    bool IsUnlocked = false;

    void Awake() override;
    // With animation it is the reveal: the camera pans over, the land rises
    // out of the sea in a burst of sparks with the unlock sound, and the
    // camera comes back (at once when the player touches the joystick).
    void ShowUnlockable(bool playAnimation);

private:
    void OnUnlockCompleted(tavrill::UnlockEvent* completed);
    void PlayReveal();
    void Rise();

    ObjectRef<tavrill::AudioController> _audioController;
    Subscription _unlockCompleted;
};

}  // namespace tavrill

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

    ObjectRef<GameObject> SpawnPoint;        // where the hero starts on this land
    ObjectRef<GameObject> TeleportGateGold;  // the gold-dungeon gate standing here, shown with the land
    int LandNo = 0;                          // saved in the planet's unlocked lands
    ObjectRef<tavrill::UnlockEvent> UnlockEvent;
    bool IsUnlocked = false;

    void Awake() override;
    void ShowUnlockable(bool playAnimation);

private:
    void OnUnlockCompleted(tavrill::UnlockEvent* completed);

    ObjectRef<tavrill::AudioController> _audioController;
    Subscription _unlockCompleted;
};

}  // namespace tavrill

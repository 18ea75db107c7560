#pragma once
#include "engine/core/Component.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

// The trigger in front of a gate: tells when the hero steps into it.
class DungeonGateOutsideEventListener : public Component {
public:
    CharacterEvent<> PlayerOutsideTriggered;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace tavrill

#pragma once
#include "engine/core/Component.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

// A trigger inside an arena: true when a body enters it, false when one leaves.
class DungeonEvent : public Component {
public:
    CharacterEvent<bool> DungeonEventTriggered;

    void OnTriggerEnter(Collider&) override { DungeonEventTriggered.Raise(true); }
    void OnTriggerExit(Collider&) override { DungeonEventTriggered.Raise(false); }
};

}  // namespace tavrill

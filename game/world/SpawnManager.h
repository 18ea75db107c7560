#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tavrill {

class PlayerController;

// Places the hero and the enemies of the level.
class SpawnManager : public Component {
public:
    static inline Event<> PlayerDead;

    tavrill::PlayerController* InstantiatedPlayer = nullptr;

    void Init() {}
};

}  // namespace tavrill

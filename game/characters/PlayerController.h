#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tavrill {

// The hero.
class PlayerController : public Component {
public:
    static inline Event<> ResourceChanged;

    int Gold = 0;
    int Wood = 0;
    int Stone = 0;
};

}  // namespace tavrill

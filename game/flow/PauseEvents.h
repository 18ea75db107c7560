#pragma once
#include <vector>

#include "engine/core/Event.h"

namespace tavrill {

// The class-wide PauseLevel events of the pages that stop the game while they
// are open; GameController turns each into Paused and back into Playing.
struct PauseEvents {
    static std::vector<Event<bool>*> All();
};

}  // namespace tavrill

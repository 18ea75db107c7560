#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace tavrill {

// The single power-up card shown instead of the three-card choice while
// recording advertising videos.
class PowerupUICreative : public Component {
public:
    static inline Event<bool> PauseLevel;
};

}  // namespace tavrill

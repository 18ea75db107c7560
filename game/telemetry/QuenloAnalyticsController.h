#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// The in-house analytics events: registration, heartbeat, level results.
class QuenloAnalyticsController : public Component {
public:
    void Init() { _initialised = true; }
    bool IsInitialised() const { return _initialised; }

private:
    bool _initialised = false;
};

}  // namespace tavrill

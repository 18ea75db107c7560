#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// The rewarded-ad wrapper of the ad-mediation SDK.
class AdvertisementController : public Component {
public:
    void Init() { _initialised = true; }
    bool IsInitialised() const { return _initialised; }

private:
    bool _initialised = false;
};

}  // namespace tavrill

#pragma once
#include "engine/core/Component.h"

namespace tavrill {

class UserController;
class QuenloAnalyticsController;
class AdvertisementController;

// A small holder of three services, taken from the registry when its scene starts.
class GameConfig : public Component {
public:
    tavrill::UserController* UserController = nullptr;
    tavrill::QuenloAnalyticsController* QuenloAnalyticsController = nullptr;
    tavrill::AdvertisementController* AdvertisementController = nullptr;

    void Start() override;
};

}  // namespace tavrill

#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class UserController;
class QuenloAnalyticsController;
class AdvertisementController;

// A small holder of three services, taken from the registry when its scene starts.
class GameConfig : public Component {
public:
    ObjectRef<tavrill::UserController> UserController;
    ObjectRef<tavrill::QuenloAnalyticsController> QuenloAnalyticsController;
    ObjectRef<tavrill::AdvertisementController> AdvertisementController;

    void Start() override;
};

}  // namespace tavrill

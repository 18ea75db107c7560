/*
 * Copies three service references from the registry once, in Start; without a registry they are
 * left as they were.
 */
#include "game/flow/GameConfig.h"

#include "game/flow/ControllerManager.h"

namespace tavrill {

void GameConfig::Start() {
    ControllerManager* registry = ControllerManager::Instance.Get();
    if (!registry) return;
    UserController = registry->UserController;
    QuenloAnalyticsController = registry->QuenloAnalyticsController;
    AdvertisementController = registry->AdvertisementController;
}

}  // namespace tavrill

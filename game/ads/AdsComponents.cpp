#include "engine/core/ComponentRegistry.h"
#include "game/ads/AdvertisementController.h"

namespace tavrill {

void RegisterAdsComponents() { ComponentRegistry::Register<AdvertisementController>("AdvertisementController"); }

}  // namespace tavrill

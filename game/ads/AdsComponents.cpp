/*
 * Registers the two ad components under the names that data files use, and exposes the page's
 * three object references as fields; the controller is registered without any fields.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdvertisementController.h"
#include "game/ads/RewardedAdPage.h"

namespace tavrill {

void RegisterAdsComponents() {
    ComponentRegistry::Register<AdvertisementController>("AdvertisementController");
    ComponentRegistry::Register<RewardedAdPage>("RewardedAdPage")
        .TAVRILL_FIELD(RewardedAdPage, Page)
        .TAVRILL_FIELD(RewardedAdPage, CountdownText)
        .TAVRILL_FIELD(RewardedAdPage, CloseButton);
}

}  // namespace tavrill

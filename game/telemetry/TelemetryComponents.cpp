/*
 * Registers the five telemetry components with the component registry.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/telemetry/AnalyticsController.h"
#include "game/telemetry/FacebookController.h"
#include "game/telemetry/NetworkController.h"
#include "game/telemetry/NotificationController.h"
#include "game/telemetry/QuenloAnalyticsController.h"

namespace tavrill {

void RegisterTelemetryComponents() {
    // The name is a string given apart from the type, so renaming a class leaves its registered
    // name as it was; anything that looks the component up by name depends on this text.
    ComponentRegistry::Register<NetworkController>("NetworkController");
    ComponentRegistry::Register<QuenloAnalyticsController>("QuenloAnalyticsController");
    ComponentRegistry::Register<AnalyticsController>("AnalyticsController");
    ComponentRegistry::Register<FacebookController>("FacebookController");
    ComponentRegistry::Register<NotificationController>("NotificationController");
}

}  // namespace tavrill

/*
 * Registers the user and episode controllers with the component registry, each under its class
 * name as a string.
 */
#include "engine/core/ComponentRegistry.h"
#include "game/progress/EpisodeDataController.h"
#include "game/progress/UserController.h"

namespace tavrill {

void RegisterProgressComponents() {
    ComponentRegistry::Register<UserController>("UserController");
    ComponentRegistry::Register<EpisodeDataController>("EpisodeDataController");
}

}  // namespace tavrill

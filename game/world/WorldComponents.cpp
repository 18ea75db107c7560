#include "game/world/WorldComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace tavrill {

void RegisterWorldComponents() {}

}  // namespace tavrill

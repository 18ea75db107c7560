#include "game/ui/InterfaceComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace tavrill {

void RegisterInterfaceComponents() {}

}  // namespace tavrill

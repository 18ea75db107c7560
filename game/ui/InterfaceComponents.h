#pragma once

namespace tavrill {

// Registers the components of the HUD, the camera and the building panels with the component registry.
void RegisterInterfaceComponents();

}  // namespace tavrill

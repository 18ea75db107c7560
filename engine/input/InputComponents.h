#pragma once

namespace tavrill {

// Registers the input components (VirtualJoystick) with ComponentRegistry.
void RegisterInputComponents();

}  // namespace tavrill

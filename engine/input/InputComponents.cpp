/*
 * Makes VirtualJoystick known to ComponentRegistry under the name "VirtualJoystick", with the six
 * fields listed below chained onto that one registration.
 */
#include "engine/input/InputComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/VirtualJoystick.h"

namespace tavrill {

void RegisterInputComponents() {
    using J = VirtualJoystick;
    ComponentRegistry::Register<J>("VirtualJoystick")
        .TAVRILL_FIELD(J, Radius)
        .TAVRILL_FIELD(J, DeadZone)
        .TAVRILL_FIELD(J, StickDeadZone)
        .TAVRILL_FIELD(J, FollowPress)
        .TAVRILL_FIELD(J, UseKeys)
        .TAVRILL_FIELD(J, UseGamepad);
}

}  // namespace tavrill

/*
 * Makes Animator known to ComponentRegistry by name, tying two data fields to its members
 * Controller and Speed.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace tavrill {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animator>("Animator")
        .Field("controller", &Animator::Controller)
        .Field("speed", &Animator::Speed);
}

}  // namespace tavrill

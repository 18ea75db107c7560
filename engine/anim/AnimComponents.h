#pragma once

namespace tavrill {

// Registers the animation components (Animator: "controller", "speed") with ComponentRegistry.
void RegisterAnimComponents();

}  // namespace tavrill

#pragma once

namespace tavrill {

// Makes bodies and colliders available to data files.
void RegisterPhysicsComponents();

}  // namespace tavrill

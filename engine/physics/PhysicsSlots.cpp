#include "engine/physics/PhysicsSlots.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tavrill {

bool IsLeaving(const Component& component) {
    if (component.IsDestroying()) return true;
    // Most steps destroy nothing: skip the walk up the parents then.
    const Engine& engine = Engine::Current();
    if (!engine.HasQueuedDestroys() && !engine.IsShuttingDown()) return false;
    for (const Transform* t = &component.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject()->IsDestroying()) return true;
    return false;
}

}  // namespace tavrill

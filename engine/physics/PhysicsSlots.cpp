#include "engine/physics/PhysicsSlots.h"

#include "engine/core/GameObject.h"

namespace tavrill {

bool IsLeaving(const Component& component) {
    if (component.IsDestroying()) return true;
    for (const Transform* t = &component.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject()->IsDestroying()) return true;
    return false;
}

}  // namespace tavrill

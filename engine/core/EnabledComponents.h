#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tavrill {

// Finding the live components of a type without walking a hierarchy: these
// read the engine's per-type lists of enabled components (active objects,
// enabled components): grouped by their own type, each group in the order
// its members were enabled. A query for a base type returns derived
// components.

// Every enabled T in a scene.
template <class T>
std::vector<T*> EnabledComponents(const Scene& scene) {
    std::vector<T*> found;
    Engine::Current().ForEachEnabled<T>([&](T& c) {
        if (c.GetGameObject()->GetScene() == &scene) found.push_back(&c);
    });
    return found;
}

// Every enabled T on root or below it.
template <class T>
std::vector<T*> EnabledComponents(const GameObject& root) {
    std::vector<T*> found;
    const Transform* top = &root.GetTransform();
    Engine::Current().ForEachEnabled<T>([&](T& c) {
        if (c.GetTransform().IsChildOf(top)) found.push_back(&c);
    });
    return found;
}

}  // namespace tavrill

#pragma once
#include <vector>

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tavrill {

// Every component of type T in the active scene, hidden objects included, in
// hierarchy order. For tools that look over a whole level once (reports).
template <class T>
std::vector<T*> CollectInScene() {
    std::vector<T*> found;
    if (Scene* scene = SceneManager::GetActiveScene())
        for (GameObject* root : scene->RootObjects()) root->GetComponentsInChildren(found, true);
    return found;
}

// Every enabled T in the active scene (active objects, enabled components),
// read from the engine's per-type lists without walking the level: the one
// for per-frame scans.
template <class T>
std::vector<T*> EnabledInScene() {
    Scene* scene = SceneManager::GetActiveScene();
    return scene ? EnabledComponents<T>(*scene) : std::vector<T*>();
}

}  // namespace tavrill

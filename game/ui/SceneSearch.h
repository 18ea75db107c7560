#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tavrill {

// Every component of type T in the active scene, hidden objects included, in
// hierarchy order. For tools that look over a whole level (the bot, reports).
template <class T>
std::vector<T*> CollectInScene() {
    std::vector<T*> found;
    if (Scene* scene = SceneManager::GetActiveScene())
        for (GameObject* root : scene->RootObjects()) root->GetComponentsInChildren(found, true);
    return found;
}

}  // namespace tavrill

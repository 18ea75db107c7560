/*
 * Keeps a controller's layers and their states in vectors, in the order they were added, and finds
 * them by name from the front, so the first of two equal names wins.
 */
#include "engine/anim/AnimatorController.h"

#include <cassert>

namespace tavrill {

// The result points into States, so a later AddState on this layer can leave it dangling.
const AnimatorController::State* AnimatorController::Layer::FindState(std::string_view name) const {
    for (const State& s : States)
        if (s.Name == name) return &s;
    return nullptr;
}

int AnimatorController::AddLayer(std::string name, float weight, std::string defaultState) {
    _layers.push_back({std::move(name), weight, std::move(defaultState), {}});
    return static_cast<int>(_layers.size()) - 1;
}

void AnimatorController::AddState(int layer, std::string name, std::shared_ptr<const AnimClip> clip, float speed,
                                  std::string next) {
    assert(layer >= 0 && layer < static_cast<int>(_layers.size()) && "AddState: add the layer first (AddLayer)");
    assert(clip && "AddState: a state needs a clip");
    // Must come before the push below, which moves clip away.
    if (next.empty()) next = clip->Next;
    _layers[static_cast<std::size_t>(layer)].States.push_back(
        {std::move(name), std::move(clip), speed, std::move(next)});
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (std::size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].Name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace tavrill

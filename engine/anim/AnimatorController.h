#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.h"

namespace tavrill {

// The states an Animator plays, per layer. Built in code or read from a data
// file (see AnimLibrary):
//   {"layers": [{"name": "Base", "weight": 1, "default": "Idle",
//                "states": {"Idle": {"clip": "animations/archer/Idle"},
//                           "Shoot": {"clip": "animations/archer/Shoot", "speed": 1.5, "next": "Idle"},
//                           "Wave": {"clip": {"length": 1, "loop": true}}}}]}
// A state's clip is a clip file's path or an inline clip; its "next" replaces the clip's.
class AnimatorController {
public:
    struct State {
        std::string Name;
        std::shared_ptr<const AnimClip> Clip;
        float Speed = 1.0f;
        std::string Next;  // the clip's unless the state names its own
    };
    struct Layer {
        std::string Name;
        float Weight = 1.0f;
        std::string DefaultState;  // empty: no state until Play
        std::vector<State> States;
        const State* FindState(std::string_view name) const;
    };

    int AddLayer(std::string name, float weight = 1.0f, std::string defaultState = {});
    // An empty next keeps the clip's.
    void AddState(int layer, std::string name, std::shared_ptr<const AnimClip> clip, float speed = 1.0f,
                  std::string next = {});

    const std::vector<Layer>& Layers() const { return _layers; }
    int FindLayer(std::string_view name) const;  // -1 when absent

private:
    std::vector<Layer> _layers;
};

}  // namespace tavrill

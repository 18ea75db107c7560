#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tavrill {

// A named call the animation data makes on the model's components at a
// normalised time of its clip, with an optional int or text argument.
struct AnimEvent {
    std::string Function;
    int IntParameter = 0;
    std::string TextParameter;
    float NormalizedTime = 0.0f;  // where it sits in the clip, 0..1
    std::string State;            // set when delivered: the state that fired it
    int Layer = 0;
};

// A float curve over the clip's normalised time with linear keys, read by the
// renderer or the game to pose limbs ("armSwing", "bob", "bowDraw").
struct AnimChannel {
    struct Key {
        float Time = 0.0f;  // normalised
        float Value = 0.0f;
    };
    std::string Name;
    std::vector<Key> Keys;  // sorted by time
    float Evaluate(float normalizedTime) const;
};

struct AnimClip {
    std::string Name;
    float Length = 1.0f;  // seconds at speed 1
    bool Loop = false;
    std::string Next;               // a non-looping clip goes on to this state at its end; empty: holds its last frame
    std::vector<AnimEvent> Events;  // sorted by time
    std::vector<AnimChannel> Channels;

    const AnimChannel* FindChannel(std::string_view name) const;
};

// Reads a clip from its JSON:
//   {"length": 0.8, "loop": false, "next": "Idle",
//    "events": [{"time": 0.5, "function": "Shoot"}, {"time": 1, "function": "Step", "int": 2, "text": "left"}],
//    "channels": {"bowDraw": [[0, 0], [0.5, 1], [1, 0]]}}
// Bad parts are reported ("<file>: <pointer>: ...") and left out or defaulted.
AnimClip ReadAnimClip(const nlohmann::json& json, const std::string& fileLabel, const std::string& pointer);

}  // namespace tavrill

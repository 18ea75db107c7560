#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace tavrill {

struct AnimStateInfo {
    std::string Name;           // empty: the layer plays nothing
    double NormalizedTime = 0;  // 0 at the start, 1 at the end of a pass; counts on over loops (2.5: mid third pass)
    float Length = 0.0f;        // seconds at speed 1
    bool Loop = false;
    bool IsName(std::string_view name) const { return Name == name; }
};

// Plays the states of a controller on weighted layers, on game time
// (Stage::Animation), and calls the components of its model through the
// named events of the clips:
//   _animationEnd = animator->On("AnimationEnd", [this](const AnimEvent&) { ... });
// An event fires once each time playback crosses its time, in time order,
// even when a frame jumps over several; looping clips fire it on every pass.
// It fires in the frame whose playback reaches its time; events at time 0 fire
// in the first frame after Play. A clip that does not loop holds its last
// frame, or goes on to its state's next state with the time left over.
// A handler that plays another state on the layer stops the rest of the old
// state's events of that frame. Layers advance in index order.
class Animator : public Component {
public:
    Animator() = default;
    // A copy plays its controller from the start and has no handlers of its own yet.
    Animator(const Animator& other);
    ~Animator() override;

    std::string Controller;  // data path, e.g. "animations/Archer"; read on first use after a change
    float Speed = 1.0f;      // playback rate; 0 freezes time and events

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController();

    // Starts a state from its beginning (or at normalizedTime), even when it is already playing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    bool HasState(std::string_view state, int layer = 0);
    AnimStateInfo GetCurrentState(int layer = 0);
    int LayerCount();
    int LayerIndex(std::string_view name);  // -1 when absent
    float LayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

    // The procedural pose of the current states: a channel's value blended over
    // the layers by weight (each layer that has it covers the ones below by its weight).
    float GetChannel(std::string_view name, float fallback = 0.0f);

    [[nodiscard]] Subscription On(const std::string& function, std::function<void(const AnimEvent&)> handler);

    // Moves playback on by game seconds; the animation stage calls it every frame.
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // A fault of the data (a state or layer the controller lacks) is told once
    // per thing missing, not at every play.
    template <class... Args>
    void WarnOnce(const std::string& missing, const Args&... args) {
        if (_warned.insert(missing).second) Log::Warning(args...);
    }

    struct LayerState {
        const AnimatorController::State* State = nullptr;
        double Time = 0;  // unwrapped normalised time
        float Weight = 1.0f;
        std::uint64_t Generation = 0;  // new with every change of state
        bool Fresh = false;            // entered and not yet advanced: events at its start time are due
    };

    bool EnsureController();
    void BuildLayers();
    void Enter(LayerState& layer, const AnimatorController::State* state, double normalizedTime);
    void AdvanceLayer(int index, double clipSeconds);
    // Fires the events in (from, to] of the unwrapped time ([from, to] right
    // after entering the state); false when a handler changed the layer's state.
    bool FireBetween(int index, double from, double to, bool includeFrom);
    void Dispatch(const AnimEvent& event);

    std::shared_ptr<const AnimatorController> _controller;
    bool _controllerFromCode = false;  // SetController was called: the path is not read
    std::string _readPath;             // the path the current controller came from
    std::vector<LayerState> _layers;
    std::set<std::string> _warned;
    std::uint64_t _generations = 0;
    std::unordered_map<std::string, std::unique_ptr<Event<const AnimEvent&>>> _handlers;
};

}  // namespace tavrill

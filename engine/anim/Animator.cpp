/*
 * Plays the states of an AnimatorController, one per layer, and calls handlers for the events
 * their clips pass. The public methods that need a controller first call EnsureController, which
 * loads it when the path has changed and rebuilds the layers. Advance moves each layer through
 * AdvanceLayer, which fires events with FireBetween and may go on to the state's Next; Play and
 * these hops both start a state through Enter. A handler may call Play or SetController in the
 * middle of this, so Enter stamps each start with a new Generation, and the firing code stops when
 * the stamp has changed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimLibrary.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tavrill {
namespace {

constexpr double kMinLength = 1e-4;  // seconds; keeps a zero-length clip from stalling a frame
// Bounds a chain of very short states that lead on to each other: at 1e-4 s each, a 0.016 s frame
// could otherwise take 160 hops. Time left after the last hop is dropped.
constexpr int kMaxStateHopsPerFrame = 16;
constexpr double kMaxPassesPerFrame = 64.0;  // a looping clip far shorter than a frame fires its last passes only

}  // namespace

// The copy shares the controller but not the playback position or the handlers. With a controller
// set from code, EnsureController never builds layers, so they are built here; otherwise the path
// is resolved on first use.
Animator::Animator(const Animator& other)
    : Component(other),
      Controller(other.Controller),
      Speed(other.Speed),
      _controller(other._controller),
      _controllerFromCode(other._controllerFromCode) {
    if (_controllerFromCode) BuildLayers();
}

Animator::~Animator() {
    // An animator may be destroyed after its engine, when there is no system left to leave.
    if (Engine::HasCurrent())
        if (auto* system = Engine::Current().FindService<AnimatorSystem>()) system->Remove(this);
}

void Animator::Awake() { EnsureController(); }

void Animator::OnEnable() { Engine::Current().Service<AnimatorSystem>().Add(this); }

void Animator::OnDisable() {
    if (auto* system = Engine::Current().FindService<AnimatorSystem>()) system->Remove(this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    // From here on the Controller path is ignored, even if the controller passed in is null.
    _controllerFromCode = true;
    BuildLayers();
}

const AnimatorController* Animator::GetController() { return EnsureController() ? _controller.get() : nullptr; }

bool Animator::EnsureController() {
    if (!_controllerFromCode && Controller != _readPath) {
        // Recorded before loading, so a path that fails is not tried again on each call. Assigning
        // another path takes effect at the next call that comes through here, and an empty one
        // drops the controller.
        _readPath = Controller;
        _controller = Controller.empty() ? nullptr : AnimLibrary::Get().Controller(Controller);
        BuildLayers();
    }
    return _controller != nullptr;
}

// Keeps _layers in step with the controller's layers, index for index; other methods use one index
// for both. Every layer restarts in its default state, and one without a state stays idle.
void Animator::BuildLayers() {
    _layers.clear();
    if (!_controller) return;
    for (const auto& layer : _controller->Layers()) {
        LayerState& state = _layers.emplace_back();
        state.Weight = layer.Weight;
        Enter(state, layer.FindState(layer.DefaultState), 0.0);
    }
}

void Animator::Enter(LayerState& layer, const AnimatorController::State* state, double normalizedTime) {
    layer.State = state;
    layer.Time = std::max(0.0, normalizedTime);
    // The counter is shared by all layers and never reset, so restarting the same state or
    // rebuilding the layers also gives a new number.
    layer.Generation = ++_generations;
    // Lets the next advance fire events that sit exactly at the start time, which FireBetween
    // otherwise leaves out.
    layer.Fresh = true;
}

// Playing the current state restarts it. No event fires here; those at the start time wait for the
// next Advance. An unknown layer or state leaves playback as it was.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const std::string& owner = GetGameObject() ? GetGameObject()->Name() : std::string();
    if (!EnsureController() || layer < 0 || layer >= static_cast<int>(_layers.size())) {
        WarnOnce("layer", "Animator on '", owner, "': no layer ", layer, " to play '", state, "' on");
        return;
    }
    const auto* found = _controller->Layers()[static_cast<std::size_t>(layer)].FindState(state);
    if (!found) {
        WarnOnce(std::string(state), "Animator on '", owner, "': no state '", state, "' on layer ", layer);
        return;
    }
    Enter(_layers[static_cast<std::size_t>(layer)], found, normalizedTime);
}

bool Animator::HasState(std::string_view state, int layer) {
    return EnsureController() && layer >= 0 && layer < static_cast<int>(_layers.size()) &&
           _controller->Layers()[static_cast<std::size_t>(layer)].FindState(state);
}

AnimStateInfo Animator::GetCurrentState(int layer) {
    AnimStateInfo info;
    if (!EnsureController() || layer < 0 || layer >= static_cast<int>(_layers.size())) return info;
    const LayerState& l = _layers[static_cast<std::size_t>(layer)];
    if (!l.State) return info;
    info.Name = l.State->Name;
    // Counts whole passes for a looping clip: 2.25 is a quarter of the way through the third pass.
    info.NormalizedTime = l.Time;
    info.Length = l.State->Clip->Length;
    info.Loop = l.State->Clip->Loop;
    return info;
}

int Animator::LayerCount() { return EnsureController() ? static_cast<int>(_layers.size()) : 0; }

int Animator::LayerIndex(std::string_view name) { return EnsureController() ? _controller->FindLayer(name) : -1; }

float Animator::LayerWeight(int layer) {
    if (!EnsureController() || layer < 0 || layer >= static_cast<int>(_layers.size())) return 0.0f;
    return _layers[static_cast<std::size_t>(layer)].Weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!EnsureController() || layer < 0 || layer >= static_cast<int>(_layers.size())) return;
    _layers[static_cast<std::size_t>(layer)].Weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetChannel(std::string_view name, float fallback) {
    float value = fallback;
    if (!EnsureController()) return value;
    for (const LayerState& l : _layers) {
        if (!l.State) continue;
        const AnimChannel* channel = l.State->Clip->FindChannel(name);
        if (!channel) continue;
        const double phase = l.State->Clip->Loop ? l.Time - std::floor(l.Time) : std::min(l.Time, 1.0);
        // Each layer pulls the value towards its own by its weight, in layer order. From a
        // fallback of 0, a layer with value 2 and weight 1 gives 2, then one with value 6 and
        // weight 0.25 gives 3. Layers without the channel change nothing.
        value += (channel->Evaluate(static_cast<float>(phase)) - value) * l.Weight;
    }
    return value;
}

Subscription Animator::On(const std::string& function, std::function<void(const AnimEvent&)> handler) {
    auto& event = _handlers[function];
    if (!event) event = std::make_unique<Event<const AnimEvent&>>();
    return event->Subscribe(std::move(handler));
}

void Animator::Advance(float seconds) {
    if (seconds <= 0.0f || Speed <= 0.0f || !EnsureController()) return;
    // The size is read again each round because a handler may replace the controller and rebuild
    // _layers.
    for (std::size_t i = 0; i < _layers.size(); ++i) AdvanceLayer(static_cast<int>(i), double(seconds) * Speed);
}

void Animator::AdvanceLayer(int index, double seconds) {
    const auto& layerData = _controller->Layers()[static_cast<std::size_t>(index)];
    // A state entered at the end of another runs on with the time left, at least
    // far enough to fire its events at time 0.
    for (int hop = 0; hop < kMaxStateHopsPerFrame; ++hop) {
        LayerState& layer = _layers[static_cast<std::size_t>(index)];
        const AnimatorController::State* state = layer.State;
        if (!state || state->Speed <= 0.0f) return;
        const AnimClip& clip = *state->Clip;
        const double length = std::max(double(clip.Length), kMinLength);
        const double from = layer.Time;
        // Time is in clip lengths: 0.1 s at state speed 2 in a clip of 0.8 s adds 0.25.
        const double to = from + seconds * state->Speed / length;
        const bool fresh = std::exchange(layer.Fresh, false);
        if (clip.Loop) {
            layer.Time = to;
            if (to - from > kMaxPassesPerFrame)
                FireBetween(index, to - kMaxPassesPerFrame, to, false);
            else
                FireBetween(index, from, to, fresh);
            return;
        }
        if (from >= 1.0) return;  // holding the last frame
        layer.Time = std::min(to, 1.0);
        // Events go first, so a state that a handler plays wins over Next. A false result also
        // means that state and layerData may be gone, so nothing after it may use them.
        if (!FireBetween(index, from, layer.Time, fresh) || to < 1.0 || state->Next.empty()) return;
        const auto* next = layerData.FindState(state->Next);
        if (!next) {
            WarnOnce(state->Next, "Animator on '", GetGameObject()->Name(), "': state '", state->Name, "' goes on to '",
                     state->Next, "', which layer ", index, " does not have");
            return;
        }
        // Turns the overshoot back into seconds for the next state. With length 0.8, speed 1, from
        // 0.9 and 0.2 s to spend, to is 1.15 and 0.15 * 0.8 = 0.12 s is left.
        seconds = (to - 1.0) * length / state->Speed;
        Enter(_layers[static_cast<std::size_t>(index)], next, 0.0);
    }
}

// Covers the times after from up to and including to, so an event on a frame boundary fires once;
// includeFrom adds from itself. Gives false as soon as a handler has changed this layer's state.
bool Animator::FireBetween(int index, double from, double to, bool includeFrom) {
    const LayerState& layer = _layers[static_cast<std::size_t>(index)];
    const AnimatorController::State* state = layer.State;
    const std::uint64_t generation = layer.Generation;
    const auto& events = state->Clip->Events;
    auto stillPlaying = [&] {
        return static_cast<std::size_t>(index) < _layers.size() &&
               _layers[static_cast<std::size_t>(index)].Generation == generation;
    };
    // Without this limit, reaching to = 1 would open a second pass and fire the events at time 0
    // again. For a loop going from 0.9 to 2.1, an event at 0.5 fires once, at 1.5.
    const double lastPass = state->Clip->Loop ? std::floor(to) : 0.0;  // a clip that does not loop has one pass
    for (double pass = std::floor(from); pass <= lastPass; pass += 1.0) {
        for (const AnimEvent& event : events) {
            const double at = pass + event.NormalizedTime;
            if (at > to || at < from || (at == from && !includeFrom)) continue;
            // The handler gets a copy, which stays valid even if it replaces the controller and
            // the clip is freed.
            AnimEvent delivered = event;
            delivered.State = state->Name;
            delivered.Layer = index;
            Dispatch(delivered);
            if (!stillPlaying()) return false;
        }
    }
    return true;
}

void Animator::Dispatch(const AnimEvent& event) {
    auto it = _handlers.find(event.Function);
    // An event nobody has subscribed to is dropped silently.
    if (it != _handlers.end()) it->second->Raise(event);
}

}  // namespace tavrill

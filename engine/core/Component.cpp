/*
 * Keeps a component's running state in step with its enabled flag and its object's activity, and
 * passes routines to the engine. RefreshRunning compares the wanted state with the current one,
 * then updates the engine's lists and fires the matching callback.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tavrill {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshRunning();
}

void Component::RefreshRunning() {
    if (!_gameObject || _destroying) return;
    bool active = _gameObject->ActiveInHierarchy();
    // Outside a frame a callback's Destroy is immediate and may free this component.
    std::shared_ptr<bool> alive = AliveToken();
    if (active && !_awoken) {
        // Set before the call, so a refresh triggered inside Awake does not run it again.
        _awoken = true;
        Awake();
        if (!*alive || !_gameObject) return;
    }
    // _enabled is read after Awake, so a component that disables itself there gets no OnEnable.
    bool shouldRun = active && _enabled;
    if (shouldRun == _running) return;
    // Updated before the callbacks, so a nested refresh compares against the new state.
    _running = shouldRun;
    Engine& engine = Engine::Current();
    if (shouldRun) {
        engine._components.Join(*this);
        OnEnable();
        if (!*alive) return;
        if (!_started && !_startQueued) engine.QueueStart(this);
    } else {
        engine._components.Leave(*this);
        OnDisable();
        if (!*alive) return;
        // Routines stop with their object's deactivation, not with a disabled component.
        if (!active) StopAllRoutines();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!routine.IsValid()) return 0;
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) return 0;  // inactive objects run no routines
    return Engine::Current()._routines.Start(this, routine.Release());
}

void Component::StopRoutine(RoutineId id) { Engine::Current()._routines.Stop(id); }
void Component::StopAllRoutines() { Engine::Current()._routines.StopAllOf(this); }

}  // namespace tavrill

#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"

namespace tavrill {
namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine() : _previous(g_current) { g_current = this; }

Engine::~Engine() {
    BroadcastApplicationQuit();
    ShutDown();
    g_current = _previous;
}

// The end, in a fixed order: the game's last word (OnApplicationQuit, above),
// then silence (no event, routine, tween or physics callback), then the
// scenes, then the services.
void Engine::ShutDown() {
    _shuttingDown = true;
    EventSilence silence;
    _startQueue.clear();
    _routines.Close();
    // A service made from here on hears of the end as it is made (see Service).
    const std::size_t services = _serviceOrder.size();
    for (std::size_t i = 0; i < services; ++i) _services[_serviceOrder[i]]->OnEngineShutdown();
    _scenes.TearDown();
    DestroyServices();
}

void Engine::DestroyServices() {
    // Newest first. A service's destructor may still look another up (or make
    // one), so each is taken out of the table before it is freed.
    while (!_serviceOrder.empty()) {
        const std::size_t id = _serviceOrder.back();
        _serviceOrder.pop_back();
        std::unique_ptr<EngineService> service = std::move(_services[id]);
        service.reset();
    }
}

std::size_t Engine::NextServiceId() {
    static std::size_t count = 0;
    return count++;
}

Engine& Engine::Current() {
    assert(g_current && "no Engine: construct one before creating objects or reading Time");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

std::size_t Engine::ObjectCount() const { return _scenes.ObjectCount(); }
std::size_t Engine::LiveRoutineCount() const { return _routines.LiveCount(); }

void Engine::QueueDestroy(GameObject* object, float delay) { _scenes.QueueDestroy(*object, delay); }
void Engine::QueueDestroy(Component* component) { _scenes.QueueDestroy(*component); }

// ---------------------------------------------------------------- systems

Engine::SystemId Engine::AddSystem(Stage stage, std::function<void()> callback, int order) {
    auto& list = _systems[static_cast<int>(stage)];
    System system{++_nextSystemId, order, std::move(callback)};
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const System& s) { return o < s.order; });
    list.insert(at, std::move(system));
    return _nextSystemId;
}

void Engine::RemoveSystem(SystemId id) {
    for (auto& list : _systems)
        for (auto& s : list)
            if (s.id == id) s.callback = nullptr;
}

void Engine::RunStage(Stage stage) {
    auto& list = _systems[static_cast<int>(stage)];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].callback) {
            auto callback = list[i].callback;
            callback();
        }
    std::erase_if(list, [](const System& s) { return !s.callback; });
}

// ---------------------------------------------------------------- starts

void Engine::QueueStart(Component* component) {
    if (_shuttingDown) return;
    component->_startQueued = true;
    _startQueue.emplace_back(component, component->AliveToken());
}

void Engine::RunStarts() {
    // Only components queued before this frame began start now; those created
    // by a Start wait for the next frame.
    auto queue = std::move(_startQueue);
    _startQueue.clear();
    for (auto& [component, alive] : queue) {
        auto token = alive.lock();
        if (!token || !*token) continue;
        component->_startQueued = false;
        if (component->_started || component->_destroying) continue;
        if (!component->_running) continue;  // starts when enabled again
        component->_started = true;
        component->Start();
    }
}

// ---------------------------------------------------------------- frame

void Engine::RunFrame(double dt) {
    dt = std::clamp(dt, 0.0, static_cast<double>(kMaximumDeltaTime));
    _inFrame = true;
    _deltaTime = static_cast<float>(dt);
    _time += dt;
    ++_frameCount;

    RunStage(Stage::FrameStart);
    RunStarts();
    _accumulator += dt;
    RunFixedSteps();
    _components.ForEachRunning(FrameCallback::Update, [](Component& c) { c.Update(); });
    _routines.RunDue();
    RunStage(Stage::Animation);
    RunStage(Stage::Tweens);
    _components.ForEachRunning(FrameCallback::LateUpdate, [](Component& c) { c.LateUpdate(); });
    RunStage(Stage::Render);
    _scenes.ProcessDestroys();
    _inFrame = false;
    _scenes.LoadPending();
    RunStage(Stage::FrameEnd);
    _components.Compact();
    _routines.Compact();
}

void Engine::RunFixedSteps() {
    int steps = 0;
    while (_accumulator + kTimeEpsilon >= kFixedDeltaTime) {
        if (steps == kMaxFixedStepsPerFrame) {
            _accumulator = 0.0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        _accumulator -= kFixedDeltaTime;
        _fixedTime += kFixedDeltaTime;
        _inFixedStep = true;
        _components.ForEachRunning(FrameCallback::FixedUpdate, [](Component& c) { c.FixedUpdate(); });
        RunStage(Stage::FixedStep);
        _inFixedStep = false;
        ++steps;
    }
    if (_accumulator < 0.0) _accumulator = 0.0;
}

void Engine::Step(double seconds) {
    double target = _time + seconds;
    while (_time + kTimeEpsilon < target) RunFrame(std::min(_frameTime, target - _time));
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) RunFrame(_frameTime);
}

void Engine::BroadcastApplicationFocus(bool hasFocus) {
    _components.ForEachRunning([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}
void Engine::BroadcastApplicationPause(bool paused) {
    _components.ForEachRunning([&](Component& c) { c.OnApplicationPause(paused); });
}
void Engine::BroadcastApplicationQuit() {
    _components.ForEachRunning([](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace tavrill

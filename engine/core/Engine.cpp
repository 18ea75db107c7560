#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tavrill {
namespace {
Engine* g_current = nullptr;
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
constexpr double kTimeEpsilon = 1e-9;
// Waits are authored in float seconds; allow for float rounding of the wait.
constexpr double kWaitEpsilon = 1e-5;
}  // namespace

Engine::Engine() : _previous(g_current) {
    g_current = this;
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    _scenes.push_back(std::make_unique<Scene>("Untitled", _nextSceneHandle++));
}

Engine::~Engine() {
    _shuttingDown = true;
    BroadcastApplicationQuit();
    for (auto it = _scenes.rbegin(); it != _scenes.rend(); ++it) DestroyScene(**it);
    for (auto& entry : _routines)
        if (entry.handle) entry.handle.destroy();
    _routines.clear();
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) _services.erase(*it);
    g_current = _previous;
}

Engine& Engine::Current() {
    assert(g_current && "no Engine: construct one before creating objects or reading Time");
    return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

Scene& Engine::PersistentScene() { return *_scenes[0]; }
Scene& Engine::ActiveScene() { return *_scenes[1]; }

std::size_t Engine::ObjectCount() const {
    std::size_t n = 0;
    std::function<void(const GameObject&)> count = [&](const GameObject& o) {
        ++n;
        for (Transform* c : o.GetTransform().Children()) count(*c->GetGameObject());
    };
    for (auto& scene : _scenes)
        for (auto& root : scene->_roots) count(*root);
    return n;
}

std::size_t Engine::LiveRoutineCount() const { return _liveRoutines; }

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

// ---------------------------------------------------------------- components

void Engine::RegisterComponent(Component* component) {
    component->_slot = _components.size();
    _components.push_back(component);
}

void Engine::UnregisterComponent(Component* component) {
    if (component->_slot != kNoSlot && component->_slot < _components.size() &&
        _components[component->_slot] == component)
        _components[component->_slot] = nullptr;
    component->_slot = kNoSlot;
}

void Engine::QueueStart(Component* component) {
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

template <class Fn>
void Engine::ForEachRunning(Fn&& fn) {
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->_running && c->_started && !c->_destroying) fn(*c);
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
    ForEachRunning([](Component& c) { c.Update(); });
    RunRoutines();
    RunStage(Stage::Animation);
    RunStage(Stage::Tweens);
    ForEachRunning([](Component& c) { c.LateUpdate(); });
    RunStage(Stage::Render);
    ProcessDestroys();
    _inFrame = false;
    if (!_pendingSceneLoad.empty()) {
        std::string name = std::move(_pendingSceneLoad);
        _pendingSceneLoad.clear();
        LoadSceneNow(name);
    }
    RunStage(Stage::FrameEnd);
    std::erase(_components, nullptr);
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->_slot = i;
    CompactRoutines();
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
        ForEachRunning([](Component& c) { c.FixedUpdate(); });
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
    ForEachRunning([&](Component& c) { c.OnApplicationFocus(hasFocus); });
}
void Engine::BroadcastApplicationPause(bool paused) {
    ForEachRunning([&](Component& c) { c.OnApplicationPause(paused); });
}
void Engine::BroadcastApplicationQuit() {
    ForEachRunning([](Component& c) { c.OnApplicationQuit(); });
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(GameObject* object, float delay) {
    if (object->_destroying) return;
    if (delay > 0.0f) {
        _delayedDestroys.emplace_back(ObjectRef<GameObject>(object), _time + delay);
        return;
    }
    object->_destroying = true;
    _destroyObjects.emplace_back(object);
    if (!_inFrame) ProcessDestroys();
}

void Engine::QueueDestroy(Component* component) {
    if (component->_destroying) return;
    component->_destroying = true;
    _destroyComponents.emplace_back(component);
    if (!_inFrame) ProcessDestroys();
}

void Engine::ProcessDestroys() {
    // Take the due delayed destroys out first: queueing one outside a frame
    // destroys at once, and its handlers may add delayed destroys of their own.
    std::vector<ObjectRef<GameObject>> due;
    for (auto& [ref, at] : _delayedDestroys)
        if (ref && at <= _time + kWaitEpsilon) {
            due.push_back(ref);
            ref.Reset();
        }
    std::erase_if(_delayedDestroys, [](auto& d) { return !d.first; });
    for (auto& ref : due)
        if (GameObject* o = ref.Get()) QueueDestroy(o, 0.0f);
    // A destroy may queue others (OnDestroy handlers); loop until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(o);
    }
}

void Engine::DestroyComponentNow(Component* component) {
    GameObject* owner = component->_gameObject;
    if (!owner) return;
    component->_destroying = true;
    if (component->_running) {
        component->_running = false;
        component->OnDisable();
    }
    if (component->_awoken) component->OnDestroy();
    StopRoutinesOf(component);
    UnregisterComponent(component);
    component->_gameObject = nullptr;
    owner->RemoveDestroyedComponents();
}

void Engine::DestroyNow(GameObject* object) {
    object->_destroying = true;
    // Children go first, then the object's own components. An OnDestroy may
    // destroy a sibling at once (outside a frame), so hold the children by ref.
    std::vector<ObjectRef<GameObject>> children;
    for (Transform* child : object->GetTransform().Children()) children.emplace_back(child->GetGameObject());
    for (auto& child : children)
        if (GameObject* o = child.Get()) DestroyNow(o);
    for (auto& c : object->_components) {
        c->_destroying = true;
        if (c->_running) {
            c->_running = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < object->_components.size(); ++i) {
        Component* c = object->_components[i].get();
        if (c->_awoken) c->OnDestroy();
        StopRoutinesOf(c);
        UnregisterComponent(c);
    }
    // Release ownership: from the parent or from the scene's roots.
    std::unique_ptr<GameObject> owned;
    if (Transform* parent = object->GetTransform().Parent()) {
        auto& list = parent->GetGameObject()->_ownedChildren;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
        object->GetTransform().DetachFromParent();
    } else if (Scene* scene = object->_scene) {
        auto& roots = scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == object; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    // `owned` frees the object here; its alive token turns false.
}

void Engine::DestroyScene(Scene& scene) {
    while (!scene._roots.empty()) DestroyNow(scene._roots.back().get());
}

// ---------------------------------------------------------------- scenes

void Engine::RequestSceneLoad(const std::string& name) {
    if (_inFrame)
        _pendingSceneLoad = name;
    else
        LoadSceneNow(name);
}

void Engine::LoadSceneNow(const std::string& name) {
    bool hadPrevious = _scenes[1]->Name() != "Untitled" || !_scenes[1]->_roots.empty();
    // The old scene stays active while it is torn down: an OnDestroy that
    // creates an object puts it there, and it goes with the rest.
    ProcessDestroys();
    DestroyScene(*_scenes[1]);
    std::unique_ptr<Scene> previous = std::move(_scenes[1]);
    _scenes[1] = std::make_unique<Scene>(name, _nextSceneHandle++);
    Scene& next = *_scenes[1];
    bool built = false;
    if (auto it = _sceneBuilders.find(name); it != _sceneBuilders.end()) {
        it->second(next);
        built = true;
    } else if (_sceneLoader) {
        built = _sceneLoader(name, next);
    }
    if (!built) Log::Error("SceneManager: no scene named '", name, "'; an empty scene was opened");
    _activeSceneChanged.Raise(hadPrevious ? previous.get() : nullptr, &next);
}

Scene::Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    Engine::Current()._sceneBuilders[name] = std::move(builder);
}
void SceneManager::SetSceneLoader(Loader loader) { Engine::Current()._sceneLoader = std::move(loader); }
void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestSceneLoad(name); }
Scene* SceneManager::GetActiveScene() { return &Engine::Current().ActiveScene(); }
Event<Scene*, Scene*>& SceneManager::ActiveSceneChanged() { return Engine::Current()._activeSceneChanged; }

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component* owner, Routine::Handle handle, RoutineId parent) {
    RoutineEntry entry;
    const RoutineId id = ++_nextRoutineId;
    entry.id = id;
    entry.owner = owner;
    entry.ownerAlive = owner->AliveToken();
    entry.handle = handle;
    entry.parent = parent;
    _routines.push_back(std::move(entry));
    ++_liveRoutines;
    ResumeRoutine(_routines.size() - 1);
    return id;  // the first run may have started other routines (a child) with later ids
}

bool Engine::IsRoutineReady(const RoutineEntry& e) const {
    if (e.stopped || e.waitingForChild || e.running || !e.handle) return false;
    if (e.suspendFrame >= _frameCount) return false;  // every wait lasts at least to the next frame
    auto& p = e.handle.promise();
    switch (p.wakeKind) {
        case Routine::WakeKind::Frame:
            return true;
        case Routine::WakeKind::Time:
            return _time + kWaitEpsilon >= p.wakeTime;
        case Routine::WakeKind::Until:
            return !p.condition || p.condition();
        case Routine::WakeKind::While:
            return !p.condition || !p.condition();
        case Routine::WakeKind::Child:
            return false;
    }
    return false;
}

void Engine::ResumeRoutine(std::size_t index) {
    RoutineId id = _routines[index].id;
    _routines[index].running = true;
    Routine::Handle handle = _routines[index].handle;
    handle.resume();
    // The vector may have grown during the resume; find the entry again.
    auto it = std::find_if(_routines.begin(), _routines.end(), [&](auto& e) { return e.id == id; });
    it->running = false;
    it->suspendFrame = _frameCount;
    AfterResume(static_cast<std::size_t>(it - _routines.begin()));
}

void Engine::AfterResume(std::size_t index) {
    RoutineEntry& entry = _routines[index];
    if (entry.stopped) return;
    if (entry.handle.done()) {
        RoutineId parent = entry.parent;
        entry.handle.destroy();
        entry.handle = nullptr;
        entry.stopped = true;
        --_liveRoutines;
        if (parent) {
            auto it = std::find_if(_routines.begin(), _routines.end(), [&](auto& e) { return e.id == parent; });
            if (it != _routines.end() && !it->stopped) {
                it->waitingForChild = false;
                ResumeRoutine(static_cast<std::size_t>(it - _routines.begin()));
            }
        }
        return;
    }
    auto& promise = entry.handle.promise();
    if (promise.wakeKind == Routine::WakeKind::Child && promise.child) {
        Routine::Handle child = std::exchange(promise.child, nullptr);
        entry.waitingForChild = true;
        StartRoutine(entry.owner, child, entry.id);
    }
}

void Engine::RunRoutines() {
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        RoutineEntry& e = _routines[i];
        auto alive = e.ownerAlive.lock();
        if (!alive || !*alive) {
            StopRoutine(e.id);
            continue;
        }
        if (IsRoutineReady(e)) ResumeRoutine(i);
    }
}

void Engine::StopRoutine(RoutineId id) {
    auto it = std::find_if(_routines.begin(), _routines.end(), [&](auto& e) { return e.id == id; });
    if (it == _routines.end() || it->stopped) return;
    it->stopped = true;
    --_liveRoutines;
    // A child stops with its parent.
    for (auto& e : _routines)
        if (e.parent == id && !e.stopped) StopRoutine(e.id);
    it = std::find_if(_routines.begin(), _routines.end(), [&](auto& e) { return e.id == id; });
    // A routine that stops itself is destroyed once it has suspended.
    if (!it->running && it->handle) {
        it->handle.destroy();
        it->handle = nullptr;
    }
}

void Engine::StopRoutinesOf(Component* owner) {
    std::vector<RoutineId> ids;
    for (auto& e : _routines)
        if (e.owner == owner && !e.stopped) ids.push_back(e.id);
    for (RoutineId id : ids) StopRoutine(id);
}

void Engine::CompactRoutines() {
    for (auto& e : _routines)
        if (e.stopped && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    std::erase_if(_routines, [](const RoutineEntry& e) { return e.stopped && !e.running; });
}

}  // namespace tavrill

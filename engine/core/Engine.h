#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace tavrill {

class Component;
class GameObject;

// Where a subsystem hooks into the frame. A frame runs: FrameStart (input,
// network completions); starts of new components; zero or more fixed steps
// (FixedUpdate, then FixedStep: physics and its callbacks); Update; routines;
// Animation; Tweens; LateUpdate; Render; destruction and scene loads; FrameEnd.
enum class Stage { FrameStart, FixedStep, Animation, Tweens, Render, FrameEnd, Count };

// A subsystem that lives as long as its engine (physics world, tween manager,
// renderer...). Get one with Engine::Service<T>(); it is created on first use.
class EngineService {
public:
    virtual ~EngineService() = default;
};

class Engine {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of dt game seconds (clamped to kMaximumDeltaTime).
    void RunFrame(double dt);
    // Stepped clock: runs frames of FrameTime() until `seconds` of game time passed.
    void Step(double seconds);
    void StepFrames(int frames);
    void SetFrameTime(double seconds) { _frameTime = seconds; }
    double FrameTime() const { return _frameTime; }
    // Real time for RealtimeSinceStartup; without one, the stepped game time is used.
    void SetRealtimeClock(std::function<double()> clock) { _realtimeClock = std::move(clock); }

    using SystemId = std::uint64_t;
    SystemId AddSystem(Stage stage, std::function<void()> callback, int order = 0);
    void RemoveSystem(SystemId id);

    template <class T>
    T& Service() {
        auto it = _services.find(typeid(T));
        if (it != _services.end()) return static_cast<T&>(*it->second);
        auto service = std::make_unique<T>();
        T& ref = *service;
        _services.emplace(typeid(T), std::move(service));
        _serviceOrder.push_back(typeid(T));
        return ref;
    }
    template <class T>
    T* FindService() {
        auto it = _services.find(typeid(T));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    void BroadcastApplicationFocus(bool hasFocus);
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Time
    float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    double Now() const { return _time; }
    double FixedNow() const { return _fixedTime; }
    double RealtimeSinceStartup() const { return _realtimeClock ? _realtimeClock() : _time; }
    std::uint64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }
    bool InFrame() const { return _inFrame; }
    // True while the engine tears its scenes down; partners need no goodbyes then.
    bool IsShuttingDown() const { return _shuttingDown; }

    std::size_t ObjectCount() const;

    // Used by Destroy(); game code calls Destroy.
    void QueueDestroy(GameObject* object, float delay);
    void QueueDestroy(Component* component);
    std::size_t LiveRoutineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;
    friend class Routine;
    friend void DontDestroyOnLoad(GameObject* object);
    struct System {
        SystemId id;
        int order;
        std::function<void()> callback;
    };
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        std::weak_ptr<bool> ownerAlive;
        Routine::Handle handle;
        RoutineId parent = 0;  // waiting for this entry's end
        bool waitingForChild = false;
        bool running = false;
        bool stopped = false;
        std::uint64_t suspendFrame = 0;
    };

    // Components
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void QueueStart(Component* component);
    void RunStarts();
    template <class Fn>
    void ForEachRunning(Fn&& fn);

    // Objects and scenes
    Scene& ActiveScene();
    Scene& PersistentScene();
    void ProcessDestroys();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void DestroyScene(Scene& scene);
    void LoadSceneNow(const std::string& name);
    void RequestSceneLoad(const std::string& name);

    // Routines
    RoutineId StartRoutine(Component* owner, Routine::Handle handle, RoutineId parent);
    void ResumeRoutine(std::size_t index);
    void AfterResume(std::size_t index);
    void RunRoutines();
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(Component* owner);
    void CompactRoutines();
    bool IsRoutineReady(const RoutineEntry& entry) const;

    void RunStage(Stage stage);
    void RunFixedSteps();

    Engine* _previous = nullptr;
    std::vector<Component*> _components;  // update list; null slots are compacted at frame end
    std::vector<std::pair<Component*, std::weak_ptr<bool>>> _startQueue;
    std::vector<System> _systems[static_cast<int>(Stage::Count)];
    SystemId _nextSystemId = 0;

    std::vector<std::unique_ptr<Scene>> _scenes;  // [0] persistent, [1] active
    int _nextSceneHandle = 1;
    std::unordered_map<std::string, std::function<void(Scene&)>> _sceneBuilders;
    std::function<bool(const std::string&, Scene&)> _sceneLoader;
    Event<Scene*, Scene*> _activeSceneChanged;
    std::string _pendingSceneLoad;

    // By ref: an earlier destroy in the same batch may already have freed them.
    std::vector<ObjectRef<GameObject>> _destroyObjects;
    std::vector<ObjectRef<Component>> _destroyComponents;
    std::vector<std::pair<ObjectRef<GameObject>, double>> _delayedDestroys;

    std::vector<RoutineEntry> _routines;
    RoutineId _nextRoutineId = 0;
    std::size_t _liveRoutines = 0;

    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> _services;
    std::vector<std::type_index> _serviceOrder;

    std::function<double()> _realtimeClock;
    double _frameTime = 1.0 / 60.0;
    double _time = 0.0;
    double _fixedTime = 0.0;
    double _accumulator = 0.0;
    float _deltaTime = 0.0f;
    std::uint64_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _inFrame = false;
    bool _quitRequested = false;
    bool _shuttingDown = false;
};

}  // namespace tavrill

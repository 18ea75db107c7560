#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentLists.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLifecycle.h"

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
    // The engine is ending: raise no more callbacks into scene objects (no
    // trigger exits, tween completions...). Called before the scenes go, while
    // every object still lives; a service created later hears it at once.
    virtual void OnEngineShutdown() {}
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
        const std::size_t id = ServiceId<T>();
        if (id < _services.size() && _services[id]) return static_cast<T&>(*_services[id]);
        auto service = std::make_unique<T>();
        T& ref = *service;
        if (_services.size() <= id) _services.resize(id + 1);
        _services[id] = std::move(service);
        _serviceOrder.push_back(id);
        if (_shuttingDown) ref.OnEngineShutdown();
        return ref;
    }
    template <class T>
    T* FindService() {
        const std::size_t id = ServiceId<T>();
        return id < _services.size() ? static_cast<T*>(_services[id].get()) : nullptr;
    }

    void BroadcastApplicationFocus(bool hasFocus);
    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationQuit();
    // Ends the run after this frame; a failure status (data the game cannot
    // play without) becomes the process's exit status.
    void RequestQuit(int exitStatus = 0) {
        _quitRequested = true;
        if (exitStatus != 0) _exitStatus = exitStatus;
    }
    bool QuitRequested() const { return _quitRequested; }
    int ExitStatus() const { return _exitStatus; }

    // Time
    float DeltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    double Now() const { return _time; }
    double FixedNow() const { return _fixedTime; }
    double RealtimeSinceStartup() const { return _realtimeClock ? _realtimeClock() : _time; }
    std::uint64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }
    bool InFrame() const { return _inFrame; }
    // True once the engine is ending (after OnApplicationQuit): no trigger,
    // collision, event, routine or tween callback is raised any more, the
    // scenes go, then the services, in the reverse order of their creation.
    bool IsShuttingDown() const { return _shuttingDown; }

    // Every enabled component of type T (or derived from it) in all scenes;
    // see EnabledComponents.h for the order and for walks of one scene.
    template <class T, class Fn>
    void ForEachEnabled(Fn&& fn) const {
        _components.ForEachEnabled<T>(std::forward<Fn>(fn));
    }

    std::size_t ObjectCount() const;
    bool HasQueuedDestroys() const { return _scenes.HasQueuedDestroys(); }

    // Used by Destroy(); game code calls Destroy.
    void QueueDestroy(GameObject* object, float delay);
    void QueueDestroy(Component* component);
    std::size_t LiveRoutineCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class SceneLifecycle;
    friend void DontDestroyOnLoad(GameObject* object);
    struct System {
        SystemId id;
        int order;
        std::function<void()> callback;
    };

    // A small number per service type, so a lookup is an index, not a hash.
    template <class T>
    static std::size_t ServiceId() {
        static const std::size_t id = NextServiceId();
        return id;
    }
    static std::size_t NextServiceId();

    void QueueStart(Component* component);
    void RunStarts();
    void RunStage(Stage stage);
    void RunFixedSteps();
    void ShutDown();
    void DestroyServices();

    Engine* _previous = nullptr;
    ComponentLists _components;
    RoutineScheduler _routines{*this};
    SceneLifecycle _scenes{*this};
    std::vector<std::pair<Component*, std::weak_ptr<bool>>> _startQueue;
    std::vector<System> _systems[static_cast<int>(Stage::Count)];
    SystemId _nextSystemId = 0;

    std::vector<std::unique_ptr<EngineService>> _services;  // by ServiceId
    std::vector<std::size_t> _serviceOrder;                 // ids in the order of creation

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
    int _exitStatus = 0;
    bool _shuttingDown = false;
};

}  // namespace tavrill

#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"

namespace tavrill {

class Component;
class Engine;
class GameObject;

// The scenes of one engine and the end of their objects: the persistent and
// the active scene, loading a scene by name (the old one goes first),
// destroys queued during a frame and carried out at its end, and the
// teardown of everything when the engine ends.
class SceneLifecycle {
public:
    explicit SceneLifecycle(Engine& engine);
    ~SceneLifecycle();
    SceneLifecycle(const SceneLifecycle&) = delete;
    SceneLifecycle& operator=(const SceneLifecycle&) = delete;

    Scene& Persistent() { return *_scenes[0]; }
    Scene& Active() { return *_scenes[1]; }
    std::size_t ObjectCount() const;
    // Something is marked for destruction and not gone yet (queued this frame,
    // or being destroyed right now).
    bool HasQueuedDestroys() const {
        return _destroyDepth > 0 || !_destroyObjects.empty() || !_destroyComponents.empty();
    }

    void RegisterBuilder(const std::string& name, SceneManager::Builder builder);
    bool HasBuilder(const std::string& name) const { return _builders.contains(name); }
    void SetLoader(SceneManager::Loader loader) { _loader = std::move(loader); }
    Event<Scene*, Scene*>& ActiveSceneChanged() { return _activeSceneChanged; }
    // Inside a frame the load waits for LoadPending at its end; outside, it happens at once.
    void RequestLoad(const std::string& name);
    void LoadPending();

    void QueueDestroy(GameObject& object, float delay);
    void QueueDestroy(Component& component);
    void ProcessDestroys();

    // The engine is ending. Every object is marked as going first, so that
    // nothing wakes, starts or is destroyed on its own any more; then every
    // running component is disabled, every awoken one destroyed, and only
    // then is any object freed: no OnDisable or OnDestroy can reach a freed
    // partner.
    void TearDown();

private:
    void LoadNow(const std::string& name);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void DestroyScene(Scene& scene);
    void StopRunning(Component& component);
    void Retire(Component& component);
    std::unique_ptr<GameObject> ReleaseFromOwner(GameObject& object);
    std::vector<GameObject*> ObjectsChildrenFirst() const;

    Engine& _engine;
    std::vector<std::unique_ptr<Scene>> _scenes;  // [0] persistent, [1] active
    int _nextSceneHandle = 1;
    std::unordered_map<std::string, SceneManager::Builder> _builders;
    SceneManager::Loader _loader;
    Event<Scene*, Scene*> _activeSceneChanged;
    std::string _pendingLoad;

    // By ref: an earlier destroy in the same batch may already have freed them.
    std::vector<ObjectRef<GameObject>> _destroyObjects;
    std::vector<ObjectRef<Component>> _destroyComponents;
    int _destroyDepth = 0;  // ProcessDestroys calls under way
    std::vector<std::pair<ObjectRef<GameObject>, double>> _delayedDestroys;
    bool _tearingDown = false;
};

}  // namespace tavrill

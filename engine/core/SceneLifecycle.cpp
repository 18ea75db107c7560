/*
 * Owns the scenes and carries out loading, destruction and the final teardown. Slot 0 of _scenes
 * holds the persistent scene and slot 1 the active one, which LoadNow replaces. Destroy requests
 * are marked and queued, and ProcessDestroys drains the queues, at once when outside a frame. A
 * destroyed component passes through StopRunning and then Retire, so OnDisable comes before
 * OnDestroy, and its object is freed after both. TearDown does the same in passes over all
 * objects.
 */
#include "engine/core/SceneLifecycle.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace tavrill {
namespace {
// Waits are authored in float seconds; allow for float rounding of the wait.
constexpr double kWaitEpsilon = 1e-5;
}  // namespace

SceneLifecycle::SceneLifecycle(Engine& engine) : _engine(engine) {
    _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    _scenes.push_back(std::make_unique<Scene>("Untitled", _nextSceneHandle++));
}

SceneLifecycle::~SceneLifecycle() = default;

// Counts both scenes, with inactive objects and those still waiting to be destroyed.
std::size_t SceneLifecycle::ObjectCount() const {
    std::size_t n = 0;
    std::function<void(const GameObject&)> count = [&](const GameObject& o) {
        ++n;
        for (Transform* c : o.GetTransform().Children()) count(*c->GetGameObject());
    };
    for (auto& scene : _scenes)
        for (auto& root : scene->_roots) count(*root);
    return n;
}

// ---------------------------------------------------------------- loading

void SceneLifecycle::RegisterBuilder(const std::string& name, SceneManager::Builder builder) {
    _builders[name] = std::move(builder);
}

void SceneLifecycle::RequestLoad(const std::string& name) {
    if (_tearingDown) return;
    // Within a frame only the name is kept, so the last of several requests wins.
    if (_engine.InFrame())
        _pendingLoad = name;
    else
        LoadNow(name);
}

void SceneLifecycle::LoadPending() {
    if (_pendingLoad.empty()) return;
    // The slot is emptied before the load starts, so a request stored while it runs is not wiped.
    // An empty name means nothing is pending.
    std::string name = std::move(_pendingLoad);
    _pendingLoad.clear();
    LoadNow(name);
}

void SceneLifecycle::LoadNow(const std::string& name) {
    // Decided before the roots are destroyed: an "Untitled" scene without roots does not count as
    // a previous one, and listeners then get null.
    bool hadPrevious = _scenes[1]->Name() != "Untitled" || !_scenes[1]->_roots.empty();
    // The old scene stays active while it is torn down: an OnDestroy that
    // creates an object puts it there, and it goes with the rest.
    ProcessDestroys();
    DestroyScene(*_scenes[1]);
    // Held until the function ends so that listeners can still read the old scene, whose objects
    // are already gone.
    std::unique_ptr<Scene> previous = std::move(_scenes[1]);
    // The new scene takes the active slot before it is built, so objects the builder creates in
    // the active scene land in it.
    _scenes[1] = std::make_unique<Scene>(name, _nextSceneHandle++);
    Scene& next = *_scenes[1];
    bool built = false;
    // A registered builder wins over the loader. If neither builds the scene, the empty one stays
    // active and the event is still raised.
    if (auto it = _builders.find(name); it != _builders.end()) {
        it->second(next);
        built = true;
    } else if (_loader) {
        built = _loader(name, next);
    }
    if (!built) Log::Error("SceneManager: no scene named '", name, "'; an empty scene was opened");
    _activeSceneChanged.Raise(hadPrevious ? previous.get() : nullptr, &next);
}

// ---------------------------------------------------------------- destruction

void SceneLifecycle::QueueDestroy(GameObject& object, float delay) {
    if (object._destroying || _tearingDown) return;
    // A delayed request leaves the object unmarked, so an immediate Destroy in the meantime still
    // goes through.
    if (delay > 0.0f) {
        _delayedDestroys.emplace_back(ObjectRef<GameObject>(&object), _engine.Now() + delay);
        return;
    }
    object._destroying = true;
    _destroyObjects.emplace_back(&object);
    if (!_engine.InFrame()) ProcessDestroys();
}

void SceneLifecycle::QueueDestroy(Component& component) {
    if (component._destroying || _tearingDown) return;
    // From here on GetComponent lookups skip the component, and a second request returns above.
    component._destroying = true;
    _destroyComponents.emplace_back(&component);
    if (!_engine.InFrame()) ProcessDestroys();
}

void SceneLifecycle::ProcessDestroys() {
    // Take the due delayed destroys out first: queueing one outside a frame
    // destroys at once, and its handlers may add delayed destroys of their own.
    std::vector<ObjectRef<GameObject>> due;
    // A delay of 0.1f set at time 0 is stored as about 0.1000000015; the epsilon makes it due on a
    // clock that reads 0.1.
    for (auto& [ref, at] : _delayedDestroys)
        if (ref && at <= _engine.Now() + kWaitEpsilon) {
            due.push_back(ref);
            ref.Reset();
        }
    // Drops the entries just taken and also those whose object died before its time came.
    std::erase_if(_delayedDestroys, [](auto& d) { return !d.first; });
    for (auto& ref : due)
        if (GameObject* o = ref.Get()) QueueDestroy(*o, 0.0f);
    // A destroy may queue others (OnDestroy handlers); loop until nothing is left.
    ++_destroyDepth;
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Moving the list out keeps this loop's iterators valid when a handler queues more, and
        // Get skips whatever an earlier destroy has freed.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    --_destroyDepth;
}

void SceneLifecycle::StopRunning(Component& component) {
    if (!component._running) return;
    // Cleared before OnDisable, so a handler that leads back here for the same component does not
    // disable it twice.
    component._running = false;
    _engine._components.Leave(component);
    component.OnDisable();
}

void SceneLifecycle::Retire(Component& component) {
    if (component._awoken) component.OnDestroy();
    // Comes after OnDestroy so that routines started by that handler are stopped too.
    _engine._routines.StopAllOf(&component);
    _engine._components.Remove(component);
}

void SceneLifecycle::DestroyComponentNow(Component& component) {
    GameObject* owner = component._gameObject;
    if (!owner) return;
    component._destroying = true;
    StopRunning(component);
    Retire(component);
    // Cleared only after both callbacks, since Component::GetComponent goes through this pointer.
    component._gameObject = nullptr;
    owner->RemoveDestroyedComponents();
}

void SceneLifecycle::DestroyNow(GameObject& object) {
    object._destroying = true;
    // Children go first, then the object's own components. An OnDestroy may
    // destroy a sibling at once (outside a frame), so hold the children by ref.
    std::vector<ObjectRef<GameObject>> children;
    for (Transform* child : object.GetTransform().Children()) children.emplace_back(child->GetGameObject());
    for (auto& child : children)
        if (GameObject* o = child.Get()) DestroyNow(*o);
    // All are marked before the first callback, so a handler's lookup does not find a sibling that
    // is about to go.
    for (auto& c : object._components) c->_destroying = true;
    // Indexing with a fresh size() stays valid if a handler adds a component and the vector grows.
    for (std::size_t i = 0; i < object._components.size(); ++i) StopRunning(*object._components[i]);
    for (std::size_t i = 0; i < object._components.size(); ++i) Retire(*object._components[i]);
    ReleaseFromOwner(object);  // frees the object; its alive token turns false
}

// Unlinks the object and hands its ownership to the caller; dropping the result frees the object.
// The result is null when neither a parent nor a scene lists it.
std::unique_ptr<GameObject> SceneLifecycle::ReleaseFromOwner(GameObject& object) {
    std::unique_ptr<GameObject> owned;
    if (Transform* parent = object.GetTransform().Parent()) {
        auto& list = parent->GetGameObject()->_ownedChildren;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
        // Runs while owned still keeps the object alive, and keeps the parent's child transforms
        // parallel to _ownedChildren.
        object.GetTransform().DetachFromParent();
    } else if (Scene* scene = object._scene) {
        auto& roots = scene->_roots;
        auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
        if (it != roots.end()) {
            owned = std::move(*it);
            roots.erase(it);
        }
    }
    return owned;
}

// Looks up the last root anew each time, so roots that an OnDestroy adds to this scene are
// destroyed as well.
void SceneLifecycle::DestroyScene(Scene& scene) {
    while (!scene._roots.empty()) DestroyNow(*scene._roots.back());
}

// ---------------------------------------------------------------- teardown

std::vector<GameObject*> SceneLifecycle::ObjectsChildrenFirst() const {
    std::vector<GameObject*> out;
    // Lists an object after its children: a root A with child B, followed by a root C, gives C, B,
    // A.
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        for (Transform* child : o.GetTransform().Children()) visit(*child->GetGameObject());
        out.push_back(&o);
    };
    // The active scene first, the persistent one last; later roots first.
    for (auto scene = _scenes.rbegin(); scene != _scenes.rend(); ++scene)
        for (auto root = (*scene)->_roots.rbegin(); root != (*scene)->_roots.rend(); ++root) visit(**root);
    return out;
}

void SceneLifecycle::TearDown() {
    // From here on RequestLoad and both QueueDestroy overloads return at once, so a handler cannot
    // use them to free an object in the lists below.
    _tearingDown = true;
    _pendingLoad.clear();
    _delayedDestroys.clear();
    _destroyObjects.clear();
    _destroyComponents.clear();
    // Nothing is freed until the last OnDestroy ran, so these stay valid; an
    // object created meanwhile is born going (see GameObject::Attach).
    const std::vector<GameObject*> objects = ObjectsChildrenFirst();
    for (GameObject* o : objects) {
        o->_destroying = true;
        for (auto& c : o->_components) c->_destroying = true;
    }
    // Separate passes let running components throughout the world get OnDisable before the first
    // OnDestroy.
    for (GameObject* o : objects)
        for (std::size_t i = 0; i < o->_components.size(); ++i) StopRunning(*o->_components[i]);
    for (GameObject* o : objects)
        for (std::size_t i = 0; i < o->_components.size(); ++i) Retire(*o->_components[i]);
    // The list is taken again because handlers may have created objects since. Children must come
    // first: freeing a parent frees the children it owns, and later entries would dangle.
    for (GameObject* o : ObjectsChildrenFirst()) {
        for (auto& c : o->_components) _engine._components.Remove(*c);
        ReleaseFromOwner(*o);
    }
}

// ---------------------------------------------------------------- scenes

Scene::Scene(std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
// Defined here because destroying the roots needs the full GameObject type, which Scene.h only
// declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    // A snapshot without ownership: it misses roots added later, and the pointer to a destroyed
    // root dangles.
    std::vector<GameObject*> out;
    for (auto& r : _roots) out.push_back(r.get());
    return out;
}

// The static calls forward to the current engine, so builders, loader and listeners belong to that
// engine.
void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    Engine::Current()._scenes.RegisterBuilder(name, std::move(builder));
}
bool SceneManager::IsRegistered(const std::string& name) { return Engine::Current()._scenes.HasBuilder(name); }
void SceneManager::SetSceneLoader(Loader loader) { Engine::Current()._scenes.SetLoader(std::move(loader)); }
void SceneManager::LoadScene(const std::string& name) { Engine::Current()._scenes.RequestLoad(name); }
Scene* SceneManager::GetActiveScene() { return &Engine::Current()._scenes.Active(); }
Event<Scene*, Scene*>& SceneManager::ActiveSceneChanged() { return Engine::Current()._scenes.ActiveSceneChanged(); }

}  // namespace tavrill

#pragma once
#include <array>
#include <memory>
#include <unordered_map>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace tavrill {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Maps the objects and components of an original hierarchy to their copies,
// so references inside a cloned hierarchy point into the clone.
class CloneMap {
public:
    void Add(const Object* original, Object* copy) { _map[original] = copy; }
    template <class T>
    T* Find(T* original) const {
        auto it = _map.find(static_cast<const Object*>(original));
        return it == _map.end() ? original : static_cast<T*>(it->second);
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

// Behaviour attached to a GameObject, driven by the frame loop's callbacks.
class Component;
GameObject* Instantiate(const GameObject& original, Transform* parent);

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), _typeId(other._typeId), _enabled(other._enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform& GetTransform() const;
    template <class T>
    T* GetComponent() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _running; }
    // The id of this component's own (most derived) type.
    ComponentTypeId TypeId() const { return _typeId; }
    // This component as a T when it is one (or derives from one), else null;
    // decided by type id, so it is cheap in per-frame walks.
    template <class T>
    T* As();
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

    // Lifecycle, in the order the frame loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks, delivered to the components of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

    // Engine hooks for components that mirror their object in a subsystem.
    virtual void OnLayerChanged() {}
    virtual void OnTransformParentChanged() {}
    // After a hierarchy was cloned: point references at the clone's objects.
    virtual void RemapReferences(const CloneMap& /*map*/) {}

    // Timed routines owned by this component; they stop when it is destroyed
    // or its object is deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentLists;
    friend class SceneLifecycle;
    friend GameObject* Instantiate(const GameObject& original, Transform* parent);
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    void RefreshRunning();
    static constexpr std::array<std::size_t, kFrameCallbackCount> CalleeSlotsNone() {
        std::array<std::size_t, kFrameCallbackCount> slots{};
        slots.fill(static_cast<std::size_t>(-1));
        return slots;
    }

    GameObject* _gameObject = nullptr;
    Cloner _cloner = nullptr;
    ComponentTypeId _typeId = ComponentTypes::kNone;  // of the most derived type
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _running = false;  // enabled and object active in hierarchy: OnEnable was called
    bool _startQueued = false;
    std::size_t _slot = static_cast<std::size_t>(-1);                               // index in the engine's update list
    std::array<std::size_t, kFrameCallbackCount> _calleeSlots = CalleeSlotsNone();  // in its callbacks' lists
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);  // index in the enabled list of its type
    std::uint64_t _joinStamp = 0;                             // when it joined that list
};

// A component known (by IsA) to be a T, as a T.
template <class T>
T* ComponentCast(Component* component) {
    if constexpr (requires(Component * c) { static_cast<T*>(c); })
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);  // an interface beside Component, or a virtual base
}
template <class T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

template <class T>
T* Component::As() {
    return ComponentTypes::IsA(_typeId, ComponentTypes::Id<T>(), *this) ? ComponentCast<T>(this) : nullptr;
}

}  // namespace tavrill

// Component::GetComponent is defined with GameObject; including it here keeps
// every user of a component able to call it.
#include "engine/core/GameObject.h"

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace tavrill {

class Scene;
void DontDestroyOnLoad(GameObject* object);

// Copies every registered field of `original` into `fresh` (a default-made
// component of the same type) and returns it: how a component that cannot be
// copy-constructed is cloned.
std::unique_ptr<Component> CopyRegisteredFields(const Component& original, std::unique_ptr<Component> fresh,
                                                std::type_index type);

class GameObject : public Object {
public:
    // Creates an object in the active scene (or under parent, in its scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    int Layer() const { return _layer; }
    void SetLayer(int layer);  // 0 to 31
    void SetLayerRecursively(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Scene* GetScene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        if constexpr (std::is_copy_constructible_v<T>)
            component->_cloner = [](const Component& c) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(c));
            };
        else  // holds something that cannot be copied (an Event, say): a fresh one gets the registered fields
            component->_cloner = [](const Component& c) -> std::unique_ptr<Component> {
                return CopyRegisteredFields(c, std::make_unique<T>(), typeid(T));
            };
        component->_typeId = ComponentTypes::Id<T>();
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // Lookups by type compare type ids (see ComponentTypes); a query for a
    // base type finds derived components.
    template <class T>
    T* GetComponent() const {
        const ComponentTypeId wanted = ComponentTypes::Id<T>();
        for (auto& c : _components)
            if (Matches(*c, wanted)) return ComponentCast<T>(c.get());
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        const ComponentTypeId wanted = ComponentTypes::Id<T>();
        for (auto& c : _components)
            if (Matches(*c, wanted)) out.push_back(ComponentCast<T>(c.get()));
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.Children())
            if (T* t = child->GetGameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents(out);
        for (Transform* child : _transform.Children())
            child->GetGameObject()->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->Parent())
            if (T* c = t->GetGameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Whether a component ever added here overrides the callback: when none
    // does, contacts pass the object by without a look at its components.
    bool MayHear(PhysicsCallback callback) const { return (_heard >> static_cast<unsigned>(callback)) & 1u; }

private:
    friend class Engine;
    friend class SceneLifecycle;
    friend class Transform;
    friend GameObject* Instantiate(const GameObject& original, Transform* parent);
    friend void DontDestroyOnLoad(GameObject* object);
    explicit GameObject(std::string name);
    static bool Matches(const Component& c, ComponentTypeId wanted) {
        return !c.IsDestroying() && ComponentTypes::IsA(c._typeId, wanted, c);
    }

    void Attach(std::unique_ptr<Component> component);
    void ChangeParent(Transform* parent);
    void NotifyParentChanged();  // after the transform took its pose under the new parent
    void RefreshActiveInHierarchy();
    void RemoveDestroyedComponents();

    std::string _name;
    std::string _tag = "Untagged";
    Transform _transform{this};
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _ownedChildren;  // parallel to the transform's children
    Scene* _scene = nullptr;                                  // set on roots only
    int _layer = 0;
    std::uint8_t _heard = 0;  // a bit per PhysicsCallback
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component);
// Copies a hierarchy with its components into the active scene (or under parent).
GameObject* Instantiate(const GameObject& original, Transform* parent);
inline GameObject* Instantiate(const GameObject& original) { return Instantiate(original, nullptr); }
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& originalComponent, Transform* parent = nullptr) {
    GameObject* copy = Instantiate(*originalComponent.GetGameObject(), parent);
    return copy->GetComponent<T>();
}
void DontDestroyOnLoad(GameObject* object);

}  // namespace tavrill

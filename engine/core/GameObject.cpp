/*
 * Manages the ownership, activity and copying of scene objects. A root is owned by its scene's
 * root list and a child by its parent object, so reparenting moves a unique_ptr between those
 * lists. Each object caches whether it is active in the hierarchy, and a change spreads down the
 * tree and wakes or stops components. Instantiate builds on both: it creates an inactive copy of
 * the tree, attaches cloned components, redirects their references into the copy and only then
 * restores the active flags.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace tavrill {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* object = owned.get();
    Scene& scene = engine._scenes.Active();
    object->_scene = &scene;
    // The object becomes a root first even when a parent is given, because ChangeParent needs an
    // existing owner to take it from.
    scene._roots.push_back(std::move(owned));
    if (parent) object->_transform.SetParent(parent, false);
    return object;
}

// Only a root carries a scene pointer, since ChangeParent clears it on children, so the answer is
// found by climbing to the top.
Scene* GameObject::GetScene() const {
    const Transform* root = &_transform;
    while (root->Parent()) root = root->Parent();
    return root->GetGameObject()->_scene;
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32 && "SetLayer: layers are 0 to 31");
    // With asserts compiled out, a layer outside 0 to 31 is ignored. Setting the current layer
    // again notifies nobody.
    if (layer < 0 || layer > 31 || layer == _layer) return;
    _layer = layer;
    for (auto& c : _components) c->OnLayerChanged();
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : _transform.Children()) child->GetGameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

// Works from the parent's cached flag, so a parent must store its own new value before its
// children refresh. An object with its own flag on under an inactive parent gets false; if it was
// already false, the walk ends here and the subtree is left alone.
void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    bool now = _activeSelf && (!parent || parent->GetGameObject()->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Outside a frame a callback's Destroy is immediate, so walk snapshots held
    // by ref. Components added meanwhile refresh themselves when attached.
    ObjectRef<GameObject> self(this);
    std::vector<ObjectRef<Component>> components(_components.size());
    for (std::size_t i = 0; i < _components.size(); ++i) components[i].Reset(_components[i].get());
    auto refreshComponents = [&] {
        for (auto& c : components)
            if (Component* component = c.Get()) component->RefreshRunning();
    };
    auto refreshChildren = [&] {
        std::vector<ObjectRef<GameObject>> children;
        // This snapshot is taken when the lambda runs, so on activation it includes children that
        // the component callbacks have just added.
        for (Transform* child : _transform.Children()) children.emplace_back(child->GetGameObject());
        for (auto& child : children)
            if (GameObject* o = child.Get()) o->RefreshActiveInHierarchy();
    };
    // Deactivation notifies children first, activation the parent first, as
    // a hierarchy switched off from the top expects.
    if (now) {
        refreshComponents();
        // A component callback may have destroyed this object, and refreshChildren reads its
        // members, hence the check through the ref.
        if (self) refreshChildren();
    } else {
        refreshChildren();
        if (self) refreshComponents();
    }
}

// Takes ownership and may wake the component before returning. The owner pointer, the physics mask
// and the engine's lists are all set before RefreshRunning, so callbacks run on a fully attached
// component.
void GameObject::Attach(std::unique_ptr<Component> component) {
    assert(component->_typeId != ComponentTypes::kNone && "GameObject::Attach: add components with AddComponent<T>");
    Component* raw = component.get();
    raw->_gameObject = this;
    // The mask gathers what all attached components listen to, and this loop only ever adds bits.
    // Bits count from the first physics callback: TriggerExit is bit 2 here, but bit 5 in the type
    // table, which puts three frame callbacks first.
    for (unsigned callback = 0; callback < kPhysicsCallbackCount; ++callback)
        if (ComponentTypes::Overrides(raw->_typeId, static_cast<PhysicsCallback>(callback))) _heard |= 1u << callback;
    _components.push_back(std::move(component));
    Engine& engine = Engine::Current();
    engine._components.Add(*raw);
    // Once the end has begun, nothing new wakes: it goes with the rest.
    if (engine.IsShuttingDown()) raw->_destroying = true;
    raw->RefreshRunning();
}

// Relies on each object being in exactly one owning list: its parent's if it has a parent,
// otherwise its scene's roots. Neither search handles a miss.
void GameObject::ChangeParent(Transform* parent) {
    // Take ownership out of the old owner (the old parent or the scene's roots).
    std::unique_ptr<GameObject> self;
    // Read before detaching, while the climb to the old root still works; an object that becomes a
    // root stays in this scene.
    Scene* scene = GetScene();
    if (Transform* old = _transform.Parent()) {
        auto& owned = old->GetGameObject()->_ownedChildren;
        auto it = std::find_if(owned.begin(), owned.end(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        owned.erase(it);
        _transform.DetachFromParent();
    } else {
        // Searched from the end: the pools park thousands of roots and hand
        // the newest back first.
        auto& roots = scene->_roots;
        auto it = std::find_if(roots.rbegin(), roots.rend(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        // A reverse iterator's base lies one past its element. For a match at index 3, it.base()
        // is index 4 and std::next(it).base() is index 3, the slot to erase.
        roots.erase(std::next(it).base());
    }
    if (parent) {
        // Children hold no scene of their own, so moving under a parent in another scene changes
        // the result of GetScene for the whole subtree.
        _scene = nullptr;
        _transform._parent = parent;
        parent->NoteLookedAt();  // its new child may be clean
        parent->_children.push_back(&_transform);
        parent->GetGameObject()->_ownedChildren.push_back(std::move(self));
    } else {
        _scene = scene;
        scene->_roots.push_back(std::move(self));
    }
}

void GameObject::NotifyParentChanged() {
    // Activity is settled first, so OnTransformParentChanged handlers see the state that the new
    // parent gives.
    RefreshActiveInHierarchy();
    for (auto& c : _components) c->OnTransformParentChanged();
}

void GameObject::RemoveDestroyedComponents() {
    // A null owner marks a component as finished; erasing its unique_ptr frees it.
    std::erase_if(_components, [](const std::unique_ptr<Component>& c) { return c->_gameObject == nullptr; });
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object) Engine::Current().QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component) {
    if (component) Engine::Current().QueueDestroy(component);
}

namespace {

// Copies objects without their components, parent before child, and appends each pair in that
// order; Instantiate walks the list backwards to reach children first. Without a parent, the copy
// stays a root of the active scene, whichever scene holds the original.
GameObject* CloneHierarchy(const GameObject& original, Transform* parent, CloneMap& map,
                           std::vector<std::pair<const GameObject*, GameObject*>>& pairs) {
    GameObject* copy = GameObject::Create(original.Name(), nullptr);
    // Built inactive so that no component wakes before the whole copy exists.
    copy->SetActive(false);
    if (parent) copy->GetTransform().SetParent(parent, false);
    copy->SetTag(original.Tag());
    copy->SetLayer(original.Layer());
    const Transform& t = original.GetTransform();
    copy->GetTransform().SetLocalPositionAndRotation(t.LocalPosition(), t.LocalRotation());
    copy->GetTransform().SetLocalScale(t.LocalScale());
    map.Add(&original, copy);
    pairs.emplace_back(&original, copy);
    for (Transform* child : t.Children()) CloneHierarchy(*child->GetGameObject(), &copy->GetTransform(), map, pairs);
    return copy;
}

}  // namespace

// Copies field by field through the registry. A type that is not registered returns fresh as it
// came, and a field that fails is logged while the rest are still copied.
std::unique_ptr<Component> CopyRegisteredFields(const Component& original, std::unique_ptr<Component> fresh,
                                                std::type_index type) {
    const TypeInfo* info = ComponentRegistry::Find(type);
    if (!info) return fresh;
    for (const FieldInfo& field : info->Fields())
        if (!info->SetField(*fresh, field.Name, info->GetField(original, field.Name)))
            Log::Warning("Instantiate: field '", field.Name, "' of ", info->Name(), " was not copied");
    return fresh;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    GameObject* root = CloneHierarchy(original, parent, map, pairs);
    std::vector<Component*> copies;
    for (auto& [from, to] : pairs) {
        for (auto& component : from->Components()) {
            // A component on its way out is not cloned and gets no map entry.
            if (component->IsDestroying()) continue;
            auto clone = component->_cloner(*component);
            clone->_cloner = component->_cloner;
            // Attach asserts on a missing type id and reads the callbacks by it, so the id must be
            // set before that call.
            clone->_typeId = component->_typeId;
            map.Add(component.get(), clone.get());
            copies.push_back(clone.get());
            to->Attach(std::move(clone));
        }
    }
    // Remapping waits until every clone is in the map, because a component may refer to one that
    // was cloned after it.
    for (Component* c : copies) {
        ComponentRegistry::RemapReferences(*c, map);
        c->RemapReferences(map);
    }
    // Restore the original active flags, children first so the root wakes the hierarchy.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->second != root) it->second->SetActive(it->first->ActiveSelf());
    // If the original's own flag is off, this changes nothing and the copy stays asleep, as it was
    // built.
    root->SetActive(original.ActiveSelf());
    return root;
}

GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject* copy = Instantiate(original, parent);
    // Replaces the position and rotation copied from the original; the copied scale is kept.
    copy->GetTransform().SetPositionAndRotation(position, rotation);
    return copy;
}

// Moves the whole tree that contains the object, since only roots belong to a scene list; the
// children follow through their parent's ownership.
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Transform* root = object->GetTransform().Root();
    GameObject* rootObject = root->GetGameObject();
    Engine& engine = Engine::Current();
    Scene& persistent = engine._scenes.Persistent();
    Scene* from = rootObject->_scene;
    // Leaving when the root is already persistent also keeps the code below valid: the push_back
    // could otherwise reallocate the very list that the iterator points into.
    if (!from || from == &persistent) return;
    auto it = std::find_if(from->_roots.begin(), from->_roots.end(), [&](auto& p) { return p.get() == rootObject; });
    persistent._roots.push_back(std::move(*it));
    from->_roots.erase(it);
    rootObject->_scene = &persistent;
}

}  // namespace tavrill

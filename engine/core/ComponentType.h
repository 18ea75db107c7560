#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace tavrill {

class Collider;
class Component;
struct Collision;

// A small number per component type, so that finding components by type
// compares numbers instead of asking every component with dynamic_cast.
// Whether one type is another (a derived class is found by a query for its
// base) is learnt once per pair of types, from one component of the derived
// type, and remembered. The component registry records each registered
// type's id; types that are never registered (interfaces, base classes) get
// theirs on first use all the same.
using ComponentTypeId = std::uint32_t;

// The per-frame callbacks a component type may override. A type that keeps
// Component's empty one is left out of that callback's walk.
enum class FrameCallback : std::uint8_t { FixedUpdate, Update, LateUpdate };
constexpr std::size_t kFrameCallbackCount = 3;

// The physics callbacks a component type may override. Contacts pass by the
// components that keep Component's empty one.
enum class PhysicsCallback : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
constexpr std::size_t kPhysicsCallbackCount = 4;

class ComponentTypes {
public:
    static constexpr ComponentTypeId kNone = 0;

    template <class T>
    static ComponentTypeId Id() {
        static const ComponentTypeId id = Enter(typeid(T), &Probe<T>, CallbacksOf<T>());
        return id;
    }
    // Does a component whose own type is `type` override `callback`? Known for
    // every type that was added as a component; assumed for any other.
    static bool Overrides(ComponentTypeId type, FrameCallback callback) {
        return (Table()[type].callbacks >> Bit(callback)) & 1u;
    }
    static bool Overrides(ComponentTypeId type, PhysicsCallback callback) {
        return (Table()[type].callbacks >> Bit(callback)) & 1u;
    }
    // The id of a type known only at run time (the dynamic type of a component).
    static ComponentTypeId IdOf(std::type_index type);
    // How many ids were handed out so far (ids run from 1 to Count()).
    static std::size_t Count() { return Table().size() - 1; }

    // Is `component`, whose own type is `type`, a `base`?
    static bool IsA(ComponentTypeId type, ComponentTypeId base, const Component& component) {
        if (type == base) return true;
        const std::vector<Relation>& known = Table()[type].bases;
        if (base < known.size() && known[base] != Relation::Unknown) return known[base] == Relation::Yes;
        return Learn(type, base, component);
    }

private:
    enum class Relation : std::uint8_t { Unknown, Yes, No };
    using ProbeFn = bool (*)(const Component&);
    using Hook = void (Component::*)();
    using TriggerHook = void (Component::*)(Collider&);
    using CollisionHook = void (Component::*)(const Collision&);
    static constexpr std::uint8_t kAllCallbacks = (1u << (kFrameCallbackCount + kPhysicsCallbackCount)) - 1;
    struct Entry {
        std::type_index type = typeid(void);
        ProbeFn probe = nullptr;
        std::vector<Relation> bases;             // indexed by the id of the other type
        std::uint8_t callbacks = kAllCallbacks;  // a bit per FrameCallback, then per PhysicsCallback
    };

    static constexpr unsigned Bit(FrameCallback callback) { return static_cast<unsigned>(callback); }
    static constexpr unsigned Bit(PhysicsCallback callback) {
        return kFrameCallbackCount + static_cast<unsigned>(callback);
    }

    // A member pointer still typed as Component's means no class between T and
    // Component declared the callback again. One that cannot be named here (an
    // overload, a private override) counts as overridden.
    template <class T>
    static constexpr std::uint8_t CallbacksOf() {
        std::uint8_t bits = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Hook>; })
            bits |= 1u << Bit(FrameCallback::FixedUpdate);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Hook>; })
            bits |= 1u << Bit(FrameCallback::Update);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Hook>; })
            bits |= 1u << Bit(FrameCallback::LateUpdate);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook>; })
            bits |= 1u << Bit(PhysicsCallback::TriggerEnter);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>; })
            bits |= 1u << Bit(PhysicsCallback::TriggerStay);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>; })
            bits |= 1u << Bit(PhysicsCallback::TriggerExit);
        if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook>; })
            bits |= 1u << Bit(PhysicsCallback::CollisionEnter);
        return bits;
    }

    template <class T>
    static bool Probe(const Component& component) {
        if constexpr (std::is_same_v<T, Component>)
            return true;
        else
            return dynamic_cast<const T*>(&component) != nullptr;
    }
    static ComponentTypeId Enter(std::type_index type, ProbeFn probe, std::uint8_t callbacks);
    static bool Learn(ComponentTypeId type, ComponentTypeId base, const Component& component);
    static std::vector<Entry>& Table() {
        static std::vector<Entry> table(1);  // [0] is kNone
        return table;
    }
};

}  // namespace tavrill

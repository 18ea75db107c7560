#pragma once
#include <cassert>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

// Component types register their name and fields once, so data files can
// create them and set their fields without knowing the C++ types:
//
//   ComponentRegistry::Register<Rigidbody>("Rigidbody")
//       .Field("mass", &Rigidbody::Mass)
//       .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic);
//
// `.AtLeast(0)` or `.Range(min, max)` after a number or vector field limits
// what data may set it to.
//
// Field types: bool, int, float, std::string, glm::vec2/vec3/vec4 (colours),
// glm::quat, enums (RegisterEnum first), GameObject*/T* and ObjectRef<...>
// references, std::vector of any of these, and plain structs registered with
// RegisterStruct. Values travel as FieldValue.

struct FieldValue;
using FieldList = std::vector<FieldValue>;
// A struct's fields by name; a partial record sets only the fields it names.
struct FieldRecord {
    std::vector<std::string> Names;
    std::vector<FieldValue> Values;
    void Add(std::string name, FieldValue value);
    const FieldValue* Find(std::string_view name) const;
};

struct FieldValue {
    // Object* is a reference (nullptr: none); monostate is "no value".
    using Storage = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4,
                                 glm::quat, Object*, FieldList, FieldRecord>;
    Storage Value;

    FieldValue() = default;
    template <class T>
    requires std::is_constructible_v<Storage, T> &&(!std::is_same_v<std::decay_t<T>, const char*>)FieldValue(T&& value)
        : Value(std::forward<T>(value)) {}
    FieldValue(const char* text) : Value(std::string(text)) {}

    template <class T>
    const T* As() const {
        return std::get_if<T>(&Value);
    }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(Value); }
};

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Quat, Enum, Reference, List, Struct };

struct FieldType {
    FieldKind Kind = FieldKind::Int;
    std::type_index CppType = typeid(void);  // enum and struct lookups; the referenced type
    // Reference: turns what the data names (an object or a component) into what
    // the field holds (the object, or its component of the field's type); null if it does not fit.
    Object* (*ConvertReference)(Object*) = nullptr;
    std::shared_ptr<const FieldType> Element;  // List
};

// The values a number field (or each part of a vector field) may take in data.
struct FieldRange {
    float Min = -std::numeric_limits<float>::max();
    float Max = std::numeric_limits<float>::max();
    bool Contains(float value) const { return value >= Min && value <= Max; }
};

struct FieldInfo {
    std::string Name;
    FieldType Type;
    std::function<FieldValue(const void*)> Get;
    std::function<bool(void*, const FieldValue&)> Set;  // false: the value does not fit the field
    std::optional<FieldRange> Range;                    // data outside it is reported and not set
};

struct EnumInfo {
    std::vector<std::string> Names;
    std::vector<int> Values;
    const std::string* NameOf(int value) const;
    const int* ValueOf(std::string_view name) const;
};

// A registered component or struct type.
class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : _name(std::move(name)), _type(type) {}
    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    // Components only: the type's id for lookups by type (see ComponentTypes).
    ComponentTypeId Id() const { return _id; }
    const std::vector<FieldInfo>& Fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;

    // Components only.
    Component* AddTo(GameObject& object) const { return _add(object); }
    // The component as the registered type (for field access), or null when it is another type.
    void* Cast(Object* object) const { return _cast(object); }
    Component* FindOn(const GameObject& object) const;

    FieldValue GetField(const Component& component, std::string_view field) const;
    [[nodiscard]] bool SetField(Component& component, std::string_view field, const FieldValue& value) const;

private:
    template <class T>
    friend class TypeRegistration;
    friend class ComponentRegistry;
    std::string _name;
    std::type_index _type;
    ComponentTypeId _id = ComponentTypes::kNone;
    std::vector<FieldInfo> _fields;
    Component* (*_add)(GameObject&) = nullptr;
    void* (*_cast)(Object*) = nullptr;
};

namespace field_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsObjectRef : std::false_type {};
template <class T>
struct IsObjectRef<ObjectRef<T>> : std::true_type {};
template <class T>
struct RefTarget {
    using Type = void;
};
template <class T>
struct RefTarget<T*> {
    using Type = T;
};
template <class T>
struct RefTarget<ObjectRef<T>> {
    using Type = T;
};
template <class T>
constexpr bool IsReference = std::is_pointer_v<T> || IsObjectRef<T>::value;

template <class T>
constexpr bool IsPlain = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                         std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::quat>;

template <class T>
Object* ConvertReference(Object* object) {
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(object)) return go;
        if (auto* c = dynamic_cast<Component*>(object)) return c->GetGameObject();
        return nullptr;
    } else {
        static_assert(std::is_base_of_v<Component, T>, "reference fields hold a GameObject or a Component type");
        if (auto* t = dynamic_cast<T*>(object)) return t;
        if (auto* go = dynamic_cast<GameObject*>(object)) return go->GetComponent<T>();
        return nullptr;
    }
}

const TypeInfo* FindStruct(std::type_index type);
const EnumInfo* FindEnum(std::type_index type);
const TypeInfo& RequireStruct(std::type_index type);

template <class T>
FieldType MakeType() {
    FieldType t;
    t.CppType = typeid(T);
    if constexpr (std::is_same_v<T, bool>)
        t.Kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
        t.Kind = FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>)
        t.Kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, std::string>)
        t.Kind = FieldKind::String;
    else if constexpr (std::is_same_v<T, glm::vec2>)
        t.Kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<T, glm::vec3>)
        t.Kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, glm::vec4>)
        t.Kind = FieldKind::Vec4;
    else if constexpr (std::is_same_v<T, glm::quat>)
        t.Kind = FieldKind::Quat;
    else if constexpr (std::is_enum_v<T>)
        t.Kind = FieldKind::Enum;
    else if constexpr (IsReference<T>) {
        using Target = std::remove_cv_t<typename RefTarget<T>::Type>;
        t.Kind = FieldKind::Reference;
        t.CppType = typeid(Target);
        t.ConvertReference = &ConvertReference<Target>;
    } else if constexpr (IsVector<T>::value) {
        t.Kind = FieldKind::List;
        t.Element = std::make_shared<FieldType>(MakeType<typename T::value_type>());
    } else {
        static_assert(std::is_class_v<T> && std::is_default_constructible_v<T>,
                      "unsupported field type: use bool, int, float, std::string, glm vectors, glm::quat, an enum, "
                      "a reference, a std::vector or a default-constructible struct");
        t.Kind = FieldKind::Struct;
    }
    return t;
}

template <class T>
FieldValue ToValue(const T& v) {
    if constexpr (std::is_enum_v<T>)
        return FieldValue(static_cast<int>(v));
    else if constexpr (std::is_pointer_v<T>)
        return FieldValue(static_cast<Object*>(const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(v)));
    else if constexpr (IsObjectRef<T>::value)
        return FieldValue(static_cast<Object*>(v.Get()));
    else if constexpr (IsVector<T>::value) {
        FieldList list;
        list.reserve(v.size());
        for (const auto& e : v) list.push_back(ToValue(e));
        return FieldValue(std::move(list));
    } else if constexpr (IsPlain<T>)
        return FieldValue(v);
    else {
        FieldRecord record;
        for (const FieldInfo& f : RequireStruct(typeid(T)).Fields()) record.Add(f.Name, f.Get(&v));
        return FieldValue(std::move(record));
    }
}

template <class T>
bool FromValue(const FieldValue& value, T& out) {
    if constexpr (std::is_same_v<T, float>) {
        if (auto* f = value.As<float>()) return out = *f, true;
        if (auto* i = value.As<int>()) return out = static_cast<float>(*i), true;
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        auto* i = value.As<int>();
        return i ? (out = static_cast<T>(*i), true) : false;
    } else if constexpr (IsReference<T>) {
        using Target = std::remove_cv_t<typename RefTarget<T>::Type>;
        auto* ref = value.As<Object*>();
        if (!ref) return false;
        Object* converted = ConvertReference<Target>(*ref);
        if (*ref && !converted) return false;
        out = static_cast<Target*>(converted);
        return true;
    } else if constexpr (IsVector<T>::value) {
        auto* list = value.As<FieldList>();
        if (!list) return false;
        T result;
        result.reserve(list->size());
        for (const FieldValue& e : *list) {
            typename T::value_type element{};
            if (!FromValue(e, element)) return false;
            result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsPlain<T>) {
        auto* v = value.As<T>();
        return v ? (out = *v, true) : false;
    } else {
        auto* record = value.As<FieldRecord>();
        if (!record) return false;
        const TypeInfo& info = RequireStruct(typeid(T));
        for (std::size_t i = 0; i < record->Names.size(); ++i) {
            const FieldInfo* f = info.FindField(record->Names[i]);
            if (!f || !f->Set(&out, record->Values[i])) return false;
        }
        return true;
    }
}

}  // namespace field_detail

// A field registered under its member's own name, so the name is written once:
//   ComponentRegistry::Register<Land>("Land").TAVRILL_FIELD(Land, SpawnPoint).TAVRILL_FIELD(Land, LandNo);
#define TAVRILL_FIELD(Type, member) Field(#member, &Type::member)

// Builder returned by ComponentRegistry::Register and RegisterStruct.
template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(TypeInfo& info) : _info(&info) {}

    // The member may be inherited: Field("Health", &BaseCharacter::Health) on a derived type.
    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> TypeRegistration& Field(std::string name, V Owner::*inherited) {
        V T::*member = inherited;
        FieldInfo f;
        f.Name = std::move(name);
        f.Type = field_detail::MakeType<V>();
        f.Get = [member](const void* owner) { return field_detail::ToValue(static_cast<const T*>(owner)->*member); };
        f.Set = [member](void* owner, const FieldValue& value) {
            return field_detail::FromValue(value, static_cast<T*>(owner)->*member);
        };
        return Add(std::move(f));
    }

    // A property read and written through the component's own methods.
    template <class Getter, class Setter>
    TypeRegistration& Property(std::string name, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        FieldInfo f;
        f.Name = std::move(name);
        f.Type = field_detail::MakeType<V>();
        f.Get = [getter](const void* owner) {
            return field_detail::ToValue(std::invoke(getter, *static_cast<const T*>(owner)));
        };
        f.Set = [getter, setter](void* owner, const FieldValue& value) {
            T& self = *static_cast<T*>(owner);
            V v = std::invoke(getter, std::as_const(self));  // partial records start from the current value
            if (!field_detail::FromValue(value, v)) return false;
            std::invoke(setter, self, std::move(v));
            return true;
        };
        return Add(std::move(f));
    }

    // Limits what data may set the field registered last to (a radius, a mass).
    TypeRegistration& Range(float min, float max) {
        assert(!_info->_fields.empty() && "TypeRegistration::Range: register the field first");
        _info->_fields.back().Range = FieldRange{min, max};
        return *this;
    }
    TypeRegistration& AtLeast(float min) { return Range(min, std::numeric_limits<float>::max()); }

private:
    TypeRegistration& Add(FieldInfo field) {
        assert(!_info->FindField(field.Name) && "ComponentRegistry: a field name is registered twice on one type");
        _info->_fields.push_back(std::move(field));
        return *this;
    }
    TypeInfo* _info;
};

class ComponentRegistry {
public:
    // Registers (or re-registers, replacing its fields) a component type.
    template <class T>
    static TypeRegistration<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "ComponentRegistry::Register<T>: T must derive from Component");
        static_assert(std::is_default_constructible_v<T>,
                      "ComponentRegistry::Register<T>: give T a default constructor so data files can create it");
        TypeInfo& info = Insert(std::move(name), typeid(T), true);
        info._id = ComponentTypes::Id<T>();
        info._add = [](GameObject& object) -> Component* { return object.AddComponent<T>(); };
        info._cast = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        return TypeRegistration<T>(info);
    }
    // A plain struct used as a field (or list element) of components.
    template <class T>
    static TypeRegistration<T> RegisterStruct(std::string name) {
        static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                      "ComponentRegistry::RegisterStruct<T>: T must be default- and copy-constructible");
        return TypeRegistration<T>(Insert(std::move(name), typeid(T), false));
    }
    // Value names of an enum, authored as text in data.
    template <class E>
    static void RegisterEnum(std::vector<std::pair<std::string, E>> values) {
        static_assert(std::is_enum_v<E>, "ComponentRegistry::RegisterEnum<E>: E must be an enum");
        EnumInfo info;
        for (auto& [name, value] : values) {
            info.Names.push_back(std::move(name));
            info.Values.push_back(static_cast<int>(value));
        }
        InsertEnum(typeid(E), std::move(info));
    }

    static const TypeInfo* Find(std::string_view componentName);
    static const TypeInfo* Find(std::type_index componentType);
    static const TypeInfo* FindStruct(std::type_index type) { return field_detail::FindStruct(type); }
    static const EnumInfo* FindEnum(std::type_index type) { return field_detail::FindEnum(type); }
    // Registered name of a component type, or "GameObject"; "?" when unknown.
    static std::string TypeName(std::type_index type);

    // Points the registered reference fields of a cloned component at the
    // clone's own objects (Instantiate calls this).
    static void RemapReferences(Component& component, const CloneMap& map);

private:
    static TypeInfo& Insert(std::string name, std::type_index type, bool isComponent);
    static void InsertEnum(std::type_index type, EnumInfo info);
};

}  // namespace tavrill

/*
 * Keeps the program-wide tables of component types, structs and enums, and reads and writes fields
 * through them without knowing the C++ types. Registration obtains a TypeInfo from Insert and then
 * appends fields to it; lookups hand out pointers into the same tables. Field access first casts
 * the component to its registered type and then calls the field's Get or Set on that address.
 * RemapReferences follows the same route: it copies a value out, swaps the object pointers inside
 * it and sets it back.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

namespace tavrill {
namespace {

struct Registry {
    // Held by pointer so that a TypeInfo keeps its address when the vector grows; registrations
    // and lookup results point at it.
    std::vector<std::unique_ptr<TypeInfo>> components;
    std::vector<std::unique_ptr<TypeInfo>> structs;
    std::map<std::type_index, EnumInfo> enums;
};

Registry& TheRegistry() {
    // Built on first use, so types can also be registered from static initialisers in other source
    // files.
    static Registry registry;
    return registry;
}

TypeInfo* FindIn(const std::vector<std::unique_ptr<TypeInfo>>& list, std::type_index type) {
    for (auto& info : list)
        if (info->Type() == type) return info.get();
    return nullptr;
}

bool HasReferences(const FieldType& type) {
    switch (type.Kind) {
        case FieldKind::Reference:
            return true;
        case FieldKind::List:
            // Goes by type and not by content: a list of structs with one reference field counts
            // even while the list is empty.
            return HasReferences(*type.Element);
        case FieldKind::Struct:
            for (const FieldInfo& f : field_detail::RequireStruct(type.CppType).Fields())
                if (HasReferences(f.Type)) return true;
            return false;
        default:
            return false;
    }
}

// Rewrites the references inside a value; true when one changed.
bool Remap(FieldValue& value, const CloneMap& map) {
    if (auto* ref = std::get_if<Object*>(&value.Value)) {
        Object* mapped = *ref ? map.Find(*ref) : nullptr;
        // Compared before the overwrite, so a reference that maps to itself reports no change. A
        // null reference stays null without consulting the map.
        bool changed = mapped != *ref;
        *ref = mapped;
        return changed;
    }
    // `|=` evaluates its right side every time, so the elements after the first changed one are
    // remapped too; `||` would stop there.
    bool changed = false;
    if (auto* list = std::get_if<FieldList>(&value.Value))
        for (FieldValue& e : *list) changed |= Remap(e, map);
    if (auto* record = std::get_if<FieldRecord>(&value.Value))
        for (FieldValue& e : record->Values) changed |= Remap(e, map);
    return changed;
}

}  // namespace

void FieldRecord::Add(std::string name, FieldValue value) {
    // Names and Values run in parallel: the value at index i belongs to the name at index i, so
    // both must grow together.
    Names.push_back(std::move(name));
    Values.push_back(std::move(value));
}

const FieldValue* FieldRecord::Find(std::string_view name) const {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return &Values[i];
    return nullptr;
}

// When two names share a value, the one registered first is returned, though ValueOf accepts
// either. The pointer refers into this EnumInfo and does not outlast registering the enum again.
const std::string* EnumInfo::NameOf(int value) const {
    for (std::size_t i = 0; i < Values.size(); ++i)
        if (Values[i] == value) return &Names[i];
    return nullptr;
}

const int* EnumInfo::ValueOf(std::string_view name) const {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return &Values[i];
    return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo& f : _fields)
        if (f.Name == name) return &f;
    return nullptr;
}

Component* TypeInfo::FindOn(const GameObject& object) const {
    for (auto& c : object.Components())
        if (!c->IsDestroying() && ComponentTypes::IsA(c->TypeId(), _id, *c)) return c.get();
    return nullptr;
}

FieldValue TypeInfo::GetField(const Component& component, std::string_view field) const {
    const FieldInfo* f = FindField(field);
    // Get casts its void* straight back to the registered type, so it needs the address _cast
    // yields, which can differ from the Component's under multiple inheritance. _cast is null for
    // structs, as only Register sets it.
    void* self = _cast ? _cast(const_cast<Component*>(&component)) : nullptr;
    assert(f && self && "TypeInfo::GetField: no such field on this component type");
    return f && self ? f->Get(self) : FieldValue();
}

bool TypeInfo::SetField(Component& component, std::string_view field, const FieldValue& value) const {
    const FieldInfo* f = FindField(field);
    void* self = _cast ? _cast(&component) : nullptr;
    // False covers an unknown field, a component of another type and a value that does not fit.
    return f && self && f->Set(self, value);
}

namespace field_detail {

const TypeInfo* FindStruct(std::type_index type) { return FindIn(TheRegistry().structs, type); }

const EnumInfo* FindEnum(std::type_index type) {
    auto& enums = TheRegistry().enums;
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

const TypeInfo& RequireStruct(std::type_index type) {
    const TypeInfo* info = FindStruct(type);
    assert(info && "a struct used as a field must be registered with ComponentRegistry::RegisterStruct<T>(name)");
    // Where asserts are compiled out, callers get a type without fields instead of null: such a
    // struct reads as an empty record, and setting it from a record that names a field fails.
    if (!info) {
        static const TypeInfo empty("?", typeid(void));
        return empty;
    }
    return *info;
}

}  // namespace field_detail

TypeInfo& ComponentRegistry::Insert(std::string name, std::type_index type, bool isComponent) {
    auto& list = isComponent ? TheRegistry().components : TheRegistry().structs;
    for (auto& info : list) {
        // An entry sharing either the name or the type counts as a hit, and the assert then
        // demands both. Components and structs are searched separately, so one of each may share a
        // name.
        if (info->Name() != name && info->Type() != type) continue;
        assert(info->Name() == name && info->Type() == type &&
               "ComponentRegistry: a type name is taken by another type (or a type registered under two names)");
        // The TypeInfo itself stays, so pointers to it remain valid, but FieldInfo pointers taken
        // earlier do not.
        info->_fields.clear();  // registering again replaces the fields
        return *info;
    }
    list.push_back(std::make_unique<TypeInfo>(std::move(name), type));
    return *list.back();
}

void ComponentRegistry::InsertEnum(std::type_index type, EnumInfo info) { TheRegistry().enums[type] = std::move(info); }

const TypeInfo* ComponentRegistry::Find(std::string_view componentName) {
    for (auto& info : TheRegistry().components)
        if (info->Name() == componentName) return info.get();
    return nullptr;
}

const TypeInfo* ComponentRegistry::Find(std::type_index componentType) {
    return FindIn(TheRegistry().components, componentType);
}

std::string ComponentRegistry::TypeName(std::type_index type) {
    if (type == typeid(GameObject)) return "GameObject";
    if (const TypeInfo* info = Find(type)) return info->Name();
    return "?";
}

void ComponentRegistry::RemapReferences(Component& component, const CloneMap& map) {
    const TypeInfo* info = Find(typeid(component));
    // A component whose exact type is not registered is handled as the first registered type it
    // casts to, in registration order. Fields that only the unregistered type adds are then not
    // remapped.
    for (std::size_t i = 0; !info && i < TheRegistry().components.size(); ++i)
        if (TheRegistry().components[i]->Cast(&component)) info = TheRegistry().components[i].get();
    if (!info) return;
    void* self = info->Cast(&component);
    for (const FieldInfo& f : info->Fields()) {
        // Decided from the type alone, which spares copying out long lists or strings that hold no
        // references.
        if (!HasReferences(f.Type)) continue;
        FieldValue value = f.Get(self);
        // `value` is a copy, so the new pointers reach the component only through Set. Skipping
        // unchanged values also avoids running a property's setter for nothing.
        if (Remap(value, map)) (void)f.Set(self, value);
    }
}

}  // namespace tavrill

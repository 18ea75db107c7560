/*
 * Turns JSON entries into live objects while gathering what cannot be settled yet. AddRoot walks
 * an entry through BuildEntry, which recurses into children, attaches components, notes ids in
 * _ids and queues field blocks in _pending. Finish then applies the queue, with the reader calling
 * back into Resolve to turn reference text into objects from _ids, and last of all restores the
 * roots' active flags. Call Finish after the last AddRoot, and keep the JSON alive until then,
 * because the queue points into it.
 */
#include "engine/assets/TemplateBuilder.h"

#include <algorithm>
#include <array>

#include "engine/assets/DataFile.h"
#include "engine/assets/SpherePlacement.h"
#include "engine/math/MathUtil.h"

namespace tavrill {
namespace {

using nlohmann::json;

// Keys accepted on an object entry. ReadObjectKeys repeats this list by hand in its error text, so
// change both together.
constexpr std::array<std::string_view, 13> kObjectKeys = {"name",     "id",       "active",   "tag",    "layer",
                                                          "position", "rotation", "scale",    "sphere", "components",
                                                          "children", "prefab",   "overrides"};
// The order matters: ReadSphere uses the index of the first five as an index into its array of
// float pointers. The centre is a vector and has to stay behind them.
constexpr std::string_view kSphereKeys[] = {"radius", "lat", "lon", "height", "yaw", "centre"};

// Pairs a template's objects and components with those of its copy (same
// shape, same component order) so the template's ids can name the copy's.
void MapCopy(const GameObject& original, const GameObject& copy, std::unordered_map<const Object*, Object*>& map) {
    // Ids resolve to mutable objects, while the copy arrives here by const reference, hence the
    // cast.
    map[&original] = const_cast<GameObject*>(&copy);
    // Pairing goes purely by index. A component that is being destroyed is left out of the
    // original's list, since counting it would shift each later component onto the wrong partner.
    std::vector<Component*> from, to;
    for (auto& c : original.Components())
        if (!c->IsDestroying()) from.push_back(c.get());
    for (auto& c : copy.Components()) to.push_back(c.get());
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) map[from[i]] = to[i];
    // Children pair by position too, so the copy must keep the template's child order. Surplus
    // entries on either side stay unmapped.
    const auto& a = original.GetTransform().Children();
    const auto& b = copy.GetTransform().Children();
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        MapCopy(*a[i]->GetGameObject(), *b[i]->GetGameObject(), map);
}

// Built on first use and then shared, so that reading a plain vector goes through the same
// FieldReader path as a component field.
const FieldType& Vec3Type() {
    static const FieldType type = field_detail::MakeType<glm::vec3>();
    return type;
}
const FieldType& FloatType() {
    static const FieldType type = field_detail::MakeType<float>();
    return type;
}

}  // namespace

// The callback captures this, so the builder must stay at the address where it was constructed. It
// looks into _ids only when called, which lets a reference find an id registered long after the
// reader was made.
TemplateBuilder::TemplateBuilder(Resources& resources, std::string fileLabel)
    : _resources(resources), _reader(std::move(fileLabel), [this](std::string_view text, std::string& error) {
          return Resolve(text, error);
      }) {}

// Passing true for isRoot sends the object to _roots, which keeps it inactive until Finish.
GameObject* TemplateBuilder::AddRoot(const json& entry, const std::string& pointer, Transform* parent) {
    return BuildEntry(entry, pointer, parent, true);
}

// Blocks are applied in the order they were queued, so when one entry both adds a component and
// overrides it, the override's values land last. The three listed keys were dealt with when the
// block was queued and are not component fields. Fields of all roots are set before the first root
// is activated, so a component that wakes early still finds authored values in the other roots.
// Clearing both lists keeps a second call from applying anything twice.
void TemplateBuilder::Finish() {
    for (PendingFields& p : _pending) {
        if (void* self = p.type->Cast(p.component))
            _reader.Apply(*p.type, self, *p.fields, p.pointer, {"type", "id", "enabled"});
    }
    _pending.clear();
    for (auto& [root, active] : _roots) root->SetActive(active);
    _roots.clear();
}

// Returns null, after building nothing, when the entry is not an object or its template does not
// load; its children are then skipped as well. Other mistakes are reported and the rest of the
// entry is still built.
GameObject* TemplateBuilder::BuildEntry(const json& entry, const std::string& pointer, Transform* parent, bool isRoot) {
    if (!entry.is_object()) {
        _reader.Report(pointer, "expected an object entry");
        return nullptr;
    }
    // Built inactive; the authored flag (or the template's) comes back at the end.
    GameObject* object = nullptr;
    // The default for a plain object. InstantiatePrefab replaces it with the template's own flag,
    // and an authored "active" beats both: an inactive template gives an inactive copy unless the
    // entry says true.
    bool active = true;
    std::unordered_map<std::string, Object*> instanceIds;
    if (auto it = entry.find("prefab"); it != entry.end()) {
        object = InstantiatePrefab(*it, PointerTo(pointer, "prefab"), parent, instanceIds, active);
        if (!object) return nullptr;
    } else {
        // The name is a placeholder that an authored "name" replaces. The object is switched off
        // before it has any authored components, so none of them can wake during the build.
        object = GameObject::Create("GameObject", parent);
        object->SetActive(false);
    }
    if (auto it = entry.find("active"); it != entry.end()) {
        if (it->is_boolean())
            active = it->get<bool>();
        else
            _reader.Report(PointerTo(pointer, "active"), "expected true or false");
    }
    ReadObjectKeys(*object, entry, pointer);
    if (auto it = entry.find("components"); it != entry.end())
        AddComponents(*object, *it, PointerTo(pointer, "components"));
    // Runs after the components are added, so an override can also reach a component from this
    // entry's own list. Without a prefab instanceIds is empty: plain type keys still work, while
    // "@id" keys are reported.
    if (auto it = entry.find("overrides"); it != entry.end())
        AddOverrides(*object, instanceIds, *it, PointerTo(pointer, "overrides"));
    // A broken child reports its error and is dropped, and its siblings are still built.
    if (auto it = entry.find("children"); it != entry.end()) {
        const std::string at = PointerTo(pointer, "children");
        if (!it->is_array())
            _reader.Report(at, "expected a list of objects");
        else
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildEntry((*it)[i], PointerTo(at, i), &object->GetTransform(), false);
    }
    // A child can get its flag at once, because the inactive root above it keeps it asleep. The
    // root's flag has to wait for Finish.
    if (isRoot)
        _roots.emplace_back(object, active);
    else
        object->SetActive(active);
    return object;
}

// Copies a loaded template under parent and fills instanceIds with the template's ids, pointing at
// the copy's objects. Those ids serve only this entry's overrides and never enter _ids, so two
// instances of one template in a file do not clash.
GameObject* TemplateBuilder::InstantiatePrefab(const json& path, const std::string& pointer, Transform* parent,
                                               std::unordered_map<std::string, Object*>& instanceIds,
                                               bool& templateActive) {
    if (!path.is_string()) {
        _reader.Report(pointer, "expected a template path");
        return nullptr;
    }
    std::string failure;
    const Resources::Template* source = _resources.LoadTemplate(path.get<std::string>(), failure);
    if (!source) {
        // FirstReportOf only decides whether the message is written; the entry fails in either
        // case.
        if (_resources.FirstReportOf(path.get<std::string>()))
            _reader.Report(pointer, "cannot load template: " + failure);
        return nullptr;
    }
    GameObject& original = *source->root.Get();
    templateActive = original.ActiveSelf();
    original.SetActive(false);  // so the copy is built asleep
    GameObject* copy = tavrill::Instantiate(original, parent);
    // The template belongs to Resources, so its flag is put back as it was found.
    original.SetActive(templateActive);
    std::unordered_map<const Object*, Object*> map;
    MapCopy(original, *copy, map);
    // The template's ids point at its own objects, and the map swaps each for its counterpart. A
    // target without a counterpart yields null, which AddOverrides later reports as a missing
    // component.
    for (auto& [id, target] : source->ids) instanceIds[id] = map[target];
    return copy;
}

// Handles the simple keys and reports unknown ones. Known keys without a branch here pass
// silently, since BuildEntry and ReadTransform look them up themselves.
void TemplateBuilder::ReadObjectKeys(GameObject& object, const json& entry, const std::string& pointer) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        const std::string at = PointerTo(pointer, key);
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
            _reader.Report(at,
                           "unknown key (an object has name, id, active, tag, layer, position, rotation, scale, "
                           "sphere, components, children, prefab, overrides)");
        else if (key == "name" || key == "tag") {
            if (!it->is_string())
                _reader.Report(at, "expected text");
            else if (key == "name")
                object.SetName(it->get<std::string>());
            else
                object.SetTag(it->get<std::string>());
        } else if (key == "layer") {
            // A value outside the range is reported and the layer stays as it was, which for a
            // prefab copy means the template's layer.
            if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32)
                object.SetLayer(it->get<int>());
            else
                _reader.Report(at, "expected a layer from 0 to 31");
        } else if (key == "id")
            RegisterId(*it, &object, at);
    }
    // Kept out of the loop because the transform keys depend on a fixed order, not on the order in
    // which JSON yields them.
    ReadTransform(object, entry, pointer);
}

// A key that is absent or unreadable leaves that part of the transform alone, so a prefab copy
// keeps the template's value.
void TemplateBuilder::ReadTransform(GameObject& object, const json& entry, const std::string& pointer) {
    Transform& t = object.GetTransform();
    if (auto it = entry.find("position"); it != entry.end())
        if (auto v = _reader.Read(Vec3Type(), *it, PointerTo(pointer, "position")))
            t.SetLocalPosition(*v->As<glm::vec3>());
    if (auto it = entry.find("rotation"); it != entry.end())
        if (auto v = _reader.Read(Vec3Type(), *it, PointerTo(pointer, "rotation")))
            t.SetLocalRotation(Math::Euler(*v->As<glm::vec3>()));
    if (auto it = entry.find("scale"); it != entry.end()) {
        // A single number scales evenly: 2 becomes (2, 2, 2).
        if (it->is_number())
            t.SetLocalScale(glm::vec3(it->get<float>()));
        else if (auto v = _reader.Read(Vec3Type(), *it, PointerTo(pointer, "scale")))
            t.SetLocalScale(*v->As<glm::vec3>());
    }
    // Read last because it sets both position and rotation, and so wins over those two keys. Scale
    // is unaffected.
    if (auto it = entry.find("sphere"); it != entry.end()) ReadSphere(object, *it, PointerTo(pointer, "sphere"));
}

// Omitted or unreadable keys keep the SpherePlacement defaults, such as radius 1 and latitude 0,
// and the pose is set even if some keys were reported.
void TemplateBuilder::ReadSphere(GameObject& object, const json& sphere, const std::string& pointer) {
    if (!sphere.is_object()) {
        _reader.Report(pointer, "expected {\"radius\", \"lat\", \"lon\", \"height\", \"yaw\", \"centre\"}");
        return;
    }
    SpherePlacement placement;
    // Same order as the first five names in kSphereKeys: "height" is found at index 3, and so is
    // &placement.Height.
    float* numbers[] = {&placement.Radius, &placement.Latitude, &placement.Longitude, &placement.Height,
                        &placement.Yaw};
    for (auto it = sphere.begin(); it != sphere.end(); ++it) {
        const std::string at = PointerTo(pointer, it.key());
        auto known = std::find(std::begin(kSphereKeys), std::end(kSphereKeys), it.key());
        if (known == std::end(kSphereKeys)) {
            _reader.Report(at, "unknown key (a sphere spot has radius, lat, lon, height, yaw, centre)");
        } else if (it.key() == "centre") {
            if (auto v = _reader.Read(Vec3Type(), *it, at)) placement.Centre = *v->As<glm::vec3>();
        } else if (auto v = _reader.Read(FloatType(), *it, at)) {
            *numbers[known - std::begin(kSphereKeys)] = *v->As<float>();
        }
    }
    SurfacePose pose = PlaceOnSphere(placement);
    // The pose is applied in local space, so the centre is measured from the parent.
    object.GetTransform().SetLocalPositionAndRotation(pose.Position, pose.Rotation);
}

// Attaches each component now and leaves its fields for Finish, because they may refer to ids that
// appear further on. A bad entry is reported and skipped without affecting the others.
void TemplateBuilder::AddComponents(GameObject& object, const json& list, const std::string& pointer) {
    if (!list.is_array()) {
        _reader.Report(pointer, "expected a list of components");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string at = PointerTo(pointer, i);
        // Only an object can be searched for "type"; for anything else the end iterator stands in,
        // and the check below rejects the entry.
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        if (!entry.is_object() || type == entry.end() || !type->is_string()) {
            _reader.Report(at, "expected {\"type\": \"ComponentName\", ...fields}");
            continue;
        }
        const TypeInfo* info = ComponentRegistry::Find(type->get<std::string>());
        if (!info) {
            _reader.Report(PointerTo(at, "type"), "unknown component type '" + type->get<std::string>() + "'");
            continue;
        }
        Component* component = info->AddTo(object);
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (enabled->is_boolean())
                component->SetEnabled(enabled->get<bool>());
            else
                _reader.Report(PointerTo(at, "enabled"), "expected true or false");
        }
        if (auto id = entry.find("id"); id != entry.end()) RegisterId(*id, component, PointerTo(at, "id"));
        // Stores the address of the JSON entry, not a copy.
        _pending.push_back({component, info, &entry, at});
    }
}

// A key is "Type" for a component on the instance itself, "@id/Type" for one on a template object,
// or "@id" where the id names a component directly. Keys that match nothing are reported and
// skipped.
void TemplateBuilder::AddOverrides(GameObject& instance, const std::unordered_map<std::string, Object*>& instanceIds,
                                   const json& overrides, const std::string& pointer) {
    if (!overrides.is_object()) {
        _reader.Report(pointer, "expected {\"Type\": {fields}, \"@id/Type\": {fields}}");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string at = PointerTo(pointer, it.key());
        std::string_view key = it.key();
        Object* target = &instance;
        std::string_view typeName = key;
        if (key.starts_with('@')) {
            const auto slash = key.find('/');
            // For "@lamp/Light" the slash is at 5, so four characters from position 1 give the id
            // "lamp" and the rest gives "Light". With no slash, everything after the @ is the id.
            const std::string id(key.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
            auto found = instanceIds.find(id);
            if (found == instanceIds.end()) {
                _reader.Report(at, "the template has no id '" + id + "'");
                continue;
            }
            target = found->second;
            typeName = slash == std::string_view::npos ? std::string_view() : key.substr(slash + 1);
        }
        const TypeInfo* info = nullptr;
        Component* component = dynamic_cast<Component*>(target);
        // With a type name the target must be a GameObject to search; an id that names a component
        // fails here and is reported. Without one the target must itself be a component, and its
        // runtime class selects the type info.
        if (!typeName.empty()) {
            info = ComponentRegistry::Find(typeName);
            auto* object = dynamic_cast<GameObject*>(target);
            component = info && object ? info->FindOn(*object) : nullptr;
        } else if (component) {
            info = ComponentRegistry::Find(typeid(*component));
        }
        if (!info || !component) {
            _reader.Report(at, "no component " + std::string(typeName) + " to override");
            continue;
        }
        if (auto enabled = it->find("enabled"); it->is_object() && enabled != it->end()) {
            if (enabled->is_boolean())
                component->SetEnabled(enabled->get<bool>());
            else
                _reader.Report(PointerTo(at, "enabled"), "expected true or false");
        }
        _pending.push_back({component, info, &it.value(), at});
    }
}

// Ids are shared by all roots of the file. On a duplicate the first owner keeps the id, and the
// later one is only reported.
void TemplateBuilder::RegisterId(const json& id, Object* object, const std::string& pointer) {
    if (!id.is_string() || id.get<std::string>().empty()) {
        _reader.Report(pointer, "expected an id text");
        return;
    }
    if (!_ids.emplace(id.get<std::string>(), object).second)
        _reader.Report(pointer, "id '" + id.get<std::string>() + "' is used twice in this file");
}

// Turns reference text into an object, or returns null with error set. For a "prefab:" path the
// result is the template's root itself, not a new instance.
Object* TemplateBuilder::Resolve(std::string_view text, std::string& error) {
    if (text.starts_with("prefab:")) {
        std::string failure;
        const std::string path(text.substr(7));
        const Resources::Template* t = _resources.LoadTemplate(path, failure);
        // A null result can leave error untouched here, when the failure for this path was already
        // reported.
        if (!t && _resources.FirstReportOf(path)) error = "cannot load template: " + failure;
        return t ? t->root.Get() : nullptr;
    }
    if (!text.starts_with('@')) {
        error = std::string(text);
        error += " is not a reference (\"@id\", \"@id/Type\" or \"prefab:path\")";
        return nullptr;
    }
    const auto slash = text.find('/');
    const std::string id(text.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
    auto found = _ids.find(id);
    if (found == _ids.end()) {
        error = "dangling reference: no id '" + id + "' in this file";
        return nullptr;
    }
    // A bare "@id" gives whatever was registered, be it an object or a component.
    if (slash == std::string_view::npos) return found->second;
    const std::string typeName(text.substr(slash + 1));
    const TypeInfo* info = ComponentRegistry::Find(typeName);
    // The "/Type" form needs an id that belongs to a GameObject; one registered for a component
    // ends as a dangling reference.
    auto* object = dynamic_cast<GameObject*>(found->second);
    Component* component = info && object ? info->FindOn(*object) : nullptr;
    if (!component) error = "dangling reference: '@" + id + "' has no " + typeName;
    return component;
}

}  // namespace tavrill

#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Resources.h"

namespace tavrill {

// Builds the objects of one data file (format: see Resources.h) in two
// passes: first objects and components, then fields, once every id of the
// file is known. Roots stay inactive until Finish, so components wake with
// their authored values.
class TemplateBuilder {
public:
    TemplateBuilder(Resources& resources, std::string fileLabel);

    // Builds one entry (and its children) under parent; null when it is broken.
    GameObject* AddRoot(const nlohmann::json& entry, const std::string& pointer, Transform* parent);
    // Sets the fields and restores the roots' active flags.
    void Finish();

    const std::unordered_map<std::string, Object*>& Ids() const { return _ids; }

private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const nlohmann::json* fields;
        std::string pointer;
    };

    GameObject* BuildEntry(const nlohmann::json& entry, const std::string& pointer, Transform* parent, bool isRoot);
    GameObject* InstantiatePrefab(const nlohmann::json& path, const std::string& pointer, Transform* parent,
                                  std::unordered_map<std::string, Object*>& instanceIds, bool& templateActive);
    void ReadObjectKeys(GameObject& object, const nlohmann::json& entry, const std::string& pointer);
    void ReadTransform(GameObject& object, const nlohmann::json& entry, const std::string& pointer);
    void ReadSphere(GameObject& object, const nlohmann::json& sphere, const std::string& pointer);
    void AddComponents(GameObject& object, const nlohmann::json& list, const std::string& pointer);
    void AddOverrides(GameObject& instance, const std::unordered_map<std::string, Object*>& instanceIds,
                      const nlohmann::json& overrides, const std::string& pointer);
    void RegisterId(const nlohmann::json& id, Object* object, const std::string& pointer);
    Object* Resolve(std::string_view text, std::string& error);

    Resources& _resources;
    FieldReader _reader;
    std::unordered_map<std::string, Object*> _ids;
    std::vector<PendingFields> _pending;
    std::vector<std::pair<GameObject*, bool>> _roots;  // with their authored active flag
};

}  // namespace tavrill

#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"

namespace tavrill {

// Turns the JSON of one field into a FieldValue of the field's type, reporting
// what does not fit ("<file>: <pointer>: expected a number"). A bad value gives
// nothing, so the field keeps its default; in a struct only the bad member is
// dropped.
//
// Authored forms: numbers, true/false, text; vectors as [x, y(, z(, w))];
// colours as [r, g, b(, a)] or "#rrggbb(aa)"; rotations as Euler degrees
// [x, y, z]; enums by value name (or number); references as "@id",
// "@id/Type" or "prefab:path" (null for none); lists as arrays; structs as
// objects of their fields.
class FieldReader {
public:
    // Finds what a reference text names, or returns null and says why (an
    // empty reason: the fault was reported already, as a broken template is once).
    using ReferenceResolver = std::function<Object*(std::string_view text, std::string& error)>;

    FieldReader(std::string fileLabel, ReferenceResolver resolver)
        : _fileLabel(std::move(fileLabel)), _resolver(std::move(resolver)) {}

    [[nodiscard]] std::optional<FieldValue> Read(const FieldType& type, const nlohmann::json& json,
                                                 const std::string& pointer);
    // Reads and sets every field of `fields` on a registered object (a component as its registered type).
    void Apply(const TypeInfo& type, void* self, const nlohmann::json& fields, const std::string& pointer,
               std::initializer_list<std::string_view> reservedKeys = {});

    const std::string& FileLabel() const { return _fileLabel; }
    void Report(const std::string& pointer, std::string_view message) const;

private:
    std::optional<FieldValue> ReadVector(const FieldType& type, const nlohmann::json& json, const std::string& pointer);
    std::optional<FieldValue> ReadColour(const nlohmann::json& json, const std::string& pointer);
    std::optional<FieldValue> ReadEnum(const FieldType& type, const nlohmann::json& json, const std::string& pointer);
    std::optional<FieldValue> ReadReference(const FieldType& type, const nlohmann::json& json,
                                            const std::string& pointer);
    std::optional<FieldValue> ReadList(const FieldType& type, const nlohmann::json& json, const std::string& pointer);
    std::optional<FieldValue> ReadStruct(const FieldType& type, const nlohmann::json& json, const std::string& pointer);

    std::string _fileLabel;
    ReferenceResolver _resolver;
};

}  // namespace tavrill

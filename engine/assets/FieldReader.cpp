/*
 * Checks JSON values against the types of registered fields and turns them into FieldValues. Apply
 * walks the keys of an object, looks each one up in the type, has Read convert the value, tests
 * the field's range and then sets the field. Read picks the conversion by the type's kind, and
 * lists and structs call Read again for what they hold, with the JSON pointer grown by one step.
 * An empty result means there is nothing to set, and the field is left as it was.
 */
#include "engine/assets/FieldReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/assets/DataFile.h"
#include "engine/math/MathUtil.h"

namespace tavrill {
namespace {

using nlohmann::json;

int VectorSize(FieldKind kind) {
    switch (kind) {
        case FieldKind::Vec2:
            return 2;
        case FieldKind::Vec3:
            return 3;
        case FieldKind::Quat:
            return 3;  // Euler degrees
        default:
            return 4;
    }
}

// A number a float holds: JSON numbers beyond it (1e39) would not survive the conversion.
bool IsFloat(const json& j) {
    // Compared as doubles, because 1e39 turned into a float first would already have overflowed.
    return j.is_number() && std::abs(j.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// A whole number an int holds.
bool IsInt(const json& j) {
    // is_number_integer is true for unsigned numbers too, so they are dealt with first: read as
    // int64, 18446744073709551615 would become -1 and pass.
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (j.is_number_integer()) return j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    // Numbers written with a point or exponent pass when they are whole: 3.0 and 1e3 do, 2.5 does
    // not.
    return std::floor(d) == d && d >= INT_MIN && d <= INT_MAX;
}

// One vector component or list item outside the range fails the whole value. A value of a type not
// tested here, such as text, passes.
bool WithinRange(const FieldValue& value, const FieldRange& range) {
    if (const int* i = value.As<int>()) return range.Contains(static_cast<float>(*i));
    if (const float* f = value.As<float>()) return range.Contains(*f);
    auto all = [&](const auto& v) {
        for (int k = 0; k < v.length(); ++k)
            if (!range.Contains(v[k])) return false;
        return true;
    };
    if (const auto* v = value.As<glm::vec2>()) return all(*v);
    if (const auto* v = value.As<glm::vec3>()) return all(*v);
    if (const auto* v = value.As<glm::vec4>()) return all(*v);
    if (const auto* list = value.As<FieldList>())
        return std::all_of(list->begin(), list->end(),
                           [&](const FieldValue& item) { return WithinRange(item, range); });
    return true;
}

std::string RangeText(const FieldRange& range) {
    auto number = [](float v) {
        std::string text = std::to_string(v);
        // std::to_string writes six decimals: 0.5 arrives as 0.500000 and is cut to 0.5, while 10
        // arrives as 10.000000, is cut back to its point and then loses that too. The point keeps
        // the zero of 10 from being trimmed.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    };
    // The largest float as Max means no upper limit, so only the lower one is named.
    if (range.Max == std::numeric_limits<float>::max()) return number(range.Min) + " or more";
    return "from " + number(range.Min) + " to " + number(range.Max);
}

bool IsHexColour(const std::string& text) {
    // Seven characters are # and three pairs of digits; nine add a pair for alpha.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // The cast is needed because a char may be negative, and isxdigit is undefined for such
    // values.
    return std::all_of(text.begin() + 1, text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

void FieldReader::Report(const std::string& pointer, std::string_view message) const {
    ReportDataError(_fileLabel, pointer, message);
}

std::optional<FieldValue> FieldReader::Read(const FieldType& type, const json& j, const std::string& pointer) {
    switch (type.Kind) {
        case FieldKind::Bool:
            if (j.is_boolean()) return FieldValue(j.get<bool>());
            Report(pointer, "expected true or false");
            return std::nullopt;
        case FieldKind::Int:
            // IsInt has bounded the value, so the cast cannot overflow; going through double
            // accepts 3.0 as well as 3.
            if (IsInt(j)) return FieldValue(static_cast<int>(j.get<double>()));
            Report(pointer, "expected a whole number");
            return std::nullopt;
        case FieldKind::Float:
            if (IsFloat(j)) return FieldValue(j.get<float>());
            Report(pointer, "expected a number");
            return std::nullopt;
        case FieldKind::String:
            if (j.is_string()) return FieldValue(j.get<std::string>());
            Report(pointer, "expected text");
            return std::nullopt;
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Quat:
            return ReadVector(type, j, pointer);
        case FieldKind::Vec4:
            return ReadColour(j, pointer);
        case FieldKind::Enum:
            return ReadEnum(type, j, pointer);
        case FieldKind::Reference:
            return ReadReference(type, j, pointer);
        case FieldKind::List:
            return ReadList(type, j, pointer);
        case FieldKind::Struct:
            return ReadStruct(type, j, pointer);
    }
    return std::nullopt;
}

std::optional<FieldValue> FieldReader::ReadVector(const FieldType& type, const json& j, const std::string& pointer) {
    const int n = VectorSize(type.Kind);
    // The exact size is what allows the fixed indexes below.
    const bool fits = j.is_array() && static_cast<int>(j.size()) == n && std::all_of(j.begin(), j.end(), IsFloat);
    if (!fits) {
        Report(pointer, type.Kind == FieldKind::Quat ? "expected Euler degrees [x, y, z]"
                        : n == 2                     ? "expected [x, y]"
                                                     : "expected [x, y, z]");
        return std::nullopt;
    }
    // Returns before the third element is read, which a Vec2 does not have.
    if (type.Kind == FieldKind::Vec2) return FieldValue(glm::vec2(j[0].get<float>(), j[1].get<float>()));
    glm::vec3 v(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    if (type.Kind == FieldKind::Quat) return FieldValue(Math::Euler(v));
    return FieldValue(v);
}

std::optional<FieldValue> FieldReader::ReadColour(const json& j, const std::string& pointer) {
    if (j.is_string() && IsHexColour(j.get<std::string>())) {
        const std::string text = j.get<std::string>();
        // Starts with alpha 1, which a six-digit colour never overwrites.
        glm::vec4 c(1.0f);
        // Takes one pair of digits per pass: 7 characters give i from 0 to 2, 9 give 0 to 3. For
        // #ff8000 the pairs are 255, 128 and 0, so the colour is 1, about 0.502 and 0.
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
            c[static_cast<int>(i)] = static_cast<float>(std::stoi(text.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
        return FieldValue(c);
    }
    const bool fits = j.is_array() && (j.size() == 3 || j.size() == 4) && std::all_of(j.begin(), j.end(), IsFloat);
    if (!fits) {
        Report(pointer, "expected [r, g, b, a] or \"#rrggbbaa\"");
        return std::nullopt;
    }
    return FieldValue(
        glm::vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f));
}

std::optional<FieldValue> FieldReader::ReadEnum(const FieldType& type, const json& j, const std::string& pointer) {
    const EnumInfo* info = ComponentRegistry::FindEnum(type.CppType);
    // A number needs no names, so it is accepted even when the enum is not registered and info is
    // null.
    if (j.is_number_integer()) return FieldValue(j.get<int>());
    if (j.is_string() && info) {
        if (const int* value = info->ValueOf(j.get<std::string>())) return FieldValue(*value);
    }
    // Reached by a value of the wrong JSON type, an unknown name or an enum with no registered
    // names. The known names are joined with commas to tell the author what would fit.
    std::string names;
    if (info)
        for (const std::string& n : info->Names) names += (names.empty() ? "" : ", ") + n;
    Report(pointer, "expected one of: " + (names.empty() ? std::string("(no registered names)") : names));
    return std::nullopt;
}

std::optional<FieldValue> FieldReader::ReadReference(const FieldType& type, const json& j, const std::string& pointer) {
    // A JSON null is a value, not a failure: the result holds a null pointer, whereas nullopt
    // would leave the field at its default.
    if (j.is_null()) return FieldValue(static_cast<Object*>(nullptr));
    const std::string wanted = ComponentRegistry::TypeName(type.CppType);
    if (!j.is_string()) {
        Report(pointer, "expected a reference to " + wanted + " (\"@id\", \"@id/Type\" or \"prefab:path\")");
        return std::nullopt;
    }
    const std::string text = j.get<std::string>();
    std::string error;
    if (!_resolver) {
        Report(pointer, "cannot resolve '" + text + "'");
        return std::nullopt;
    }
    Object* target = _resolver(text, error);
    if (!target) {
        if (!error.empty()) Report(pointer, error);
        return std::nullopt;
    }
    Object* converted = type.ConvertReference(target);
    // The text did name an object here, just not one of the wanted type, so the message differs
    // from the resolver's own.
    if (!converted) {
        Report(pointer, "'" + text + "' is not a " + wanted);
        return std::nullopt;
    }
    return FieldValue(converted);
}

std::optional<FieldValue> FieldReader::ReadList(const FieldType& type, const json& j, const std::string& pointer) {
    if (!j.is_array()) {
        Report(pointer, "expected a list");
        return std::nullopt;
    }
    FieldList list;
    // A bad element clears this but does not stop the loop, so faults in later elements are
    // reported in the same run, each at its own pointer, such as /items/2.
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto element = Read(*type.Element, j[i], PointerTo(pointer, i));
        if (element) list.push_back(std::move(*element));
        ok = ok && element.has_value();
    }
    if (!ok) return std::nullopt;  // a list with a hole would shift its elements: keep the default
    return FieldValue(std::move(list));
}

std::optional<FieldValue> FieldReader::ReadStruct(const FieldType& type, const json& j, const std::string& pointer) {
    const TypeInfo* info = ComponentRegistry::FindStruct(type.CppType);
    if (!j.is_object() || !info) {
        Report(pointer, "expected an object of fields");
        return std::nullopt;
    }
    FieldRecord record;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string at = PointerTo(pointer, it.key());
        const FieldInfo* field = info->FindField(it.key());
        if (!field) {
            Report(at, "unknown field of " + info->Name());
            continue;
        }
        if (auto value = Read(field->Type, it.value(), at)) record.Add(it.key(), std::move(*value));
    }
    // Returned even when members were dropped or the object was empty; the record holds just the
    // members that could be read.
    return FieldValue(std::move(record));
}

void FieldReader::Apply(const TypeInfo& type, void* self, const json& fields, const std::string& pointer,
                        std::initializer_list<std::string_view> reservedKeys) {
    if (!fields.is_object()) {
        Report(pointer, "expected an object of fields");
        return;
    }
    // nlohmann::json keeps object keys sorted, so fields are set in key order, not in the order
    // written in the file. A fault in one field does not stop the rest.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // Reserved keys are left to the caller; without this they would be reported as unknown, or
        // set if a field had the same name.
        if (std::find(reservedKeys.begin(), reservedKeys.end(), it.key()) != reservedKeys.end()) continue;
        const std::string at = PointerTo(pointer, it.key());
        const FieldInfo* field = type.FindField(it.key());
        if (!field) {
            Report(at, "unknown field of " + type.Name());
            continue;
        }
        auto value = Read(field->Type, it.value(), at);
        if (!value) continue;
        // Tested before Set is called, so a value partly out of range, such as one component of a
        // vector, changes nothing in the object.
        if (field->Range && !WithinRange(*value, *field->Range))
            Report(at, "out of range (expected " + RangeText(*field->Range) + "); keeping the default");
        else if (!field->Set(self, *value))
            Report(at, "value does not fit the field");
    }
}

}  // namespace tavrill

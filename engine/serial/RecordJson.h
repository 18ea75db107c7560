/*
 * Converts records to JSON text and back, choosing the form of each member at compile time from
 * its type and walking the tuple that the record's Fields() returns. Writing goes from
 * WriteMembers to Write, which recurses into lists, maps and nested records. Reading parses the
 * whole text first, then goes through ReadMembers, ReadMember and Read, with ReadElement for list
 * and map entries. One RecordReadContext follows the recursion, holding the current path and the
 * count of members that kept their defaults, which ends up in the result.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/FieldTable.h"
#include "engine/serial/JsonDocument.h"
#include "engine/serial/JsonWriter.h"
#include "engine/serial/RecordReadContext.h"

namespace tavrill {

// A record can be parsed and still not Ok: when one member has the wrong type, the others are read
// as usual and keptDefaults is 1.
struct [[nodiscard]] RecordReadResult {
    bool parsed = false;   // false: the text was not a JSON object; the record was not touched
    std::string error;     // why, when not parsed
    int keptDefaults = 0;  // members present but of the wrong type (each logged)
    bool Ok() const { return parsed && keptDefaults == 0; }
};

// Compact JSON with the members in the record's field order.
template <Record T>
std::string WriteRecordJson(const T& record);
// Reads members in any order; unknown members are ignored, missing ones and
// ones of the wrong type keep what `record` held (its defaults).
template <Record T>
RecordReadResult ReadRecordJson(std::string_view text, T& record);

namespace record_json {

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
// Matches only maps keyed by std::string, since member names in JSON are texts.
template <class V>
struct IsTextMap : std::false_type {};
template <class E, class C, class A>
struct IsTextMap<std::map<std::string, E, C, A>> : std::true_type {};
// Depends on V so that the static_assert using it fires only when an unsupported type is
// instantiated, not whenever the template is compiled.
template <class V>
inline constexpr bool kUnsupported = false;

// What a member of type V looks like in JSON, for log lines.
template <class V>
constexpr std::string_view KindName() {
    // Tested before the integers, because std::is_integral also holds for bool. Write and Read
    // keep the same order.
    if constexpr (std::is_same_v<V, bool>)
        return "true or false";
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return "an integer in range";
    else if constexpr (std::is_floating_point_v<V>)
        return "a number in range";
    else if constexpr (std::is_same_v<V, std::string>)
        return "a text";
    else if constexpr (IsVector<V>::value)
        return "a list of the right values";
    else
        return "an object of the right values";
}

// Gives the root of the paths in log lines: the record's own kRecordName when it declares one,
// otherwise "record".
template <class T>
constexpr std::string_view RecordName() {
    if constexpr (requires { T::kRecordName; })
        return T::kRecordName;
    else
        return "record";
}

// Declared ahead because WriteMembers and Write call each other for nested records.
template <class V>
void Write(JsonWriter& writer, const V& value);

template <Record T>
void WriteMembers(JsonWriter& writer, const T& record) {
    writer.BeginObject();
    // The comma fold runs strictly left to right, so each key comes just before its value and the
    // members follow the order of the tuple.
    std::apply([&](const auto&... field) { ((writer.Key(field.name), Write(writer, record.*field.member)), ...); },
               T::Fields());
    writer.EndObject();
}

template <class V>
void Write(JsonWriter& writer, const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<V>) {
        Write(writer, static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        writer.Int(value);
    } else if constexpr (std::is_integral_v<V>) {
        writer.Uint(value);
    } else if constexpr (std::is_same_v<V, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<V, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        writer.String(value);
    } else if constexpr (IsVector<V>::value) {
        writer.BeginArray();
        // The cast names the element type, so that a std::vector<bool>, whose iterators may yield
        // a proxy object, still reaches the bool branch instead of the static_assert.
        for (const auto& element : value) Write(writer, static_cast<const typename V::value_type&>(element));
        writer.EndArray();
    } else if constexpr (IsTextMap<V>::value) {
        writer.BeginObject();
        for (const auto& [key, element] : value) {
            writer.Key(key);
            Write(writer, element);
        }
        writer.EndObject();
    } else if constexpr (Record<V>) {
        WriteMembers(writer, value);
    } else {
        static_assert(kUnsupported<V>, "this member type has no JSON form: see FieldTable.h for the supported ones");
    }
}

template <class V>
bool Read(JsonView json, V& out, RecordReadContext& context);

template <Record T>
void ReadMembers(JsonView json, T& record, RecordReadContext& context);

// Reads one member into `target`, or leaves it alone and logs.
template <class V>
void ReadMember(JsonView json, V& target, RecordReadContext& context) {
    // A nested record is filled in place, so members absent from the JSON keep what the outer
    // record had set for them.
    if constexpr (Record<V>) {
        if (json.IsObject()) {
            ReadMembers(json, target, context);
            return;
        }
    } else {
        // Read may leave its output half filled when it fails, as with a list whose third element
        // is wrong. Reading into a temporary keeps that away from target.
        V value{};
        if (Read(json, value, context)) {
            target = std::move(value);
            return;
        }
    }
    // Must run before the caller's Leave, while the path still names this member.
    context.KeptDefault(KindName<V>());
}

template <Record T>
void ReadMembers(JsonView json, T& record, RecordReadContext& context) {
    // The walk follows the record's fields, not the JSON's members; that is why unknown names are
    // ignored and absent ones are passed over without a log line or a count.
    auto readField = [&](const auto& field) {
        if (auto member = json.Member(field.name)) {
            context.EnterMember(field.name);
            ReadMember(*member, record.*field.member, context);
            context.Leave();
        }
    };
    std::apply([&](const auto&... field) { (readField(field), ...); }, T::Fields());
}

// Reads at 64 bits and then checks the range of the narrower type, so nothing is cut off silently:
// for an 8-bit unsigned member 255 is read and 256 refused, while -1 already fails in GetUint64.
template <class Integer>
bool ReadInteger(JsonView json, Integer& out) {
    if constexpr (std::is_signed_v<Integer>) {
        std::int64_t value = 0;
        if (!json.GetInt64(value) || value < std::numeric_limits<Integer>::min() ||
            value > std::numeric_limits<Integer>::max()) {
            return false;
        }
        out = static_cast<Integer>(value);
    } else {
        std::uint64_t value = 0;
        if (!json.GetUint64(value) || value > std::numeric_limits<Integer>::max()) return false;
        out = static_cast<Integer>(value);
    }
    return true;
}

// Elements of lists and maps: a record element reads what it can; any other
// element of the wrong type fails the whole list, which keeps its default.
template <class E>
bool ReadElement(JsonView json, E& out, RecordReadContext& context) {
    if constexpr (Record<E>) {
        if (!json.IsObject()) return false;
        // The element counts as read even when some of its members kept their defaults; ReadMember
        // logs and counts those one by one.
        ReadMembers(json, out, context);
        return true;
    } else {
        return Read(json, out, context);
    }
}

// Returns false without logging the failure itself; ReadMember then logs once for the whole
// member.
template <class V>
bool Read(JsonView json, V& out, RecordReadContext& context) {
    if constexpr (std::is_same_v<V, bool>) {
        return json.GetBool(out);
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> number{};
        if (!ReadInteger(json, number)) return false;
        out = static_cast<V>(number);
        return true;
    } else if constexpr (std::is_integral_v<V>) {
        return ReadInteger(json, out);
    } else if constexpr (std::is_same_v<V, float>) {
        return json.GetFloat(out);
    } else if constexpr (std::is_same_v<V, double>) {
        return json.GetDouble(out);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return json.GetString(out);
    } else if constexpr (IsVector<V>::value) {
        if (!json.IsArray()) return false;
        out.clear();
        out.reserve(json.Size());
        for (std::size_t i = 0; i < json.Size(); ++i) {
            // A new element for each entry, so a record in the list starts from its own defaults
            // and not from its neighbour's values.
            typename V::value_type element{};
            context.EnterIndex(i);
            const bool read = ReadElement(json.At(i), element, context);
            // Leaves before the failure return, so the path is back at the list when ReadMember
            // logs. For a list of integers holding [1,"x"], the log names the list, not [1], and
            // the 1 already read is dropped with it.
            context.Leave();
            if (!read) return false;
            out.push_back(std::move(element));
        }
        return true;
    } else if constexpr (IsTextMap<V>::value) {
        if (!json.IsObject()) return false;
        bool allRead = true;
        json.ForEachMember([&](std::string_view key, JsonView value) {
            typename V::mapped_type element{};
            context.EnterMember(key);
            // ForEachMember cannot be stopped from inside, so after the first failure the short
            // circuit skips reading the remaining entries.
            allRead = allRead && ReadElement(value, element, context);
            context.Leave();
            if (allRead) out.insert_or_assign(std::string(key), std::move(element));
        });
        return allRead;
    } else {
        static_assert(kUnsupported<V>, "this member type has no JSON form: see FieldTable.h for the supported ones");
    }
}

}  // namespace record_json

template <Record T>
std::string WriteRecordJson(const T& record) {
    JsonWriter writer;
    record_json::WriteMembers(writer, record);
    return writer.TakeText();
}

template <Record T>
RecordReadResult ReadRecordJson(std::string_view text, T& record) {
    RecordReadResult result;
    JsonDocument document;
    if (document.Parse(text, result.error) && !document.Root().IsObject()) result.error = "not a JSON object";
    // The error text doubles as the failure flag: a failed Parse fills it, and so does a root that
    // is not an object. Returning here leaves the record untouched.
    if (!result.error.empty()) {
        Log::Warning(record_json::RecordName<T>(), " not read: ", result.error);
        return result;
    }
    RecordReadContext context(record_json::RecordName<T>());
    record_json::ReadMembers(document.Root(), record, context);
    result.parsed = true;
    result.keptDefaults = context.KeptDefaults();
    return result;
}

}  // namespace tavrill

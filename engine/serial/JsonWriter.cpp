/*
 * Appends JSON straight to one string as the calls come in. Values, keys and opening brackets
 * first pass through BeforeValue, which places the commas from a stack of open containers and a
 * flag for a key that awaits its value. Inside an object the caller must alternate Key and value,
 * and close containers innermost first; the asserts catch some slips in debug builds.
 */
#include "engine/serial/JsonWriter.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tavrill {
namespace {

template <class Number>
void AppendNumber(std::string& text, Number value) {
    // The shortest form of a double takes at most 24 characters and a 64-bit integer 20, so
    // to_chars cannot run out of room here.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

// A JSON reader takes "-0" for the integer 0; "-0.0" keeps the sign.
template <class Real>
void AppendReal(std::string& text, Real value) {
    if (!std::isfinite(value)) {
        text += "null";
    } else if (value == 0 && std::signbit(value)) {
        text += "-0.0";
    } else {
        AppendNumber(text, value);
    }
}

}  // namespace

void JsonWriter::BeforeValue() {
    // Key has already placed the comma for this pair, so its value must not add another.
    if (_afterKey) {
        _afterKey = false;
        return;
    }
    if (_containerIsEmpty.empty()) {
        assert(_text.empty() && "JsonWriter: one document holds one top-level value");
        return;
    }
    // Writing 1 and 2 into a new array: at 1 the mark is true, so no comma comes and it turns
    // false; at 2 it is false, which gives "[1,2".
    if (!_containerIsEmpty.back()) _text += ',';
    _containerIsEmpty.back() = false;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    _text += '{';
    // Pushed after BeforeValue, which must still see the parent's mark to place the comma before
    // this object.
    _containerIsEmpty.push_back(true);
}

void JsonWriter::EndObject() {
    assert(!_containerIsEmpty.empty() && !_afterKey && "JsonWriter: EndObject without an open object");
    _containerIsEmpty.pop_back();
    _text += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    _text += '[';
    _containerIsEmpty.push_back(true);
}

void JsonWriter::EndArray() {
    assert(!_containerIsEmpty.empty() && "JsonWriter: EndArray without an open array");
    _containerIsEmpty.pop_back();
    _text += ']';
}

void JsonWriter::Key(std::string_view name) {
    assert(!_afterKey && "JsonWriter: a Key must be followed by its value");
    BeforeValue();
    AppendQuoted(name);
    _text += ':';
    _afterKey = true;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    _text += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    AppendNumber(_text, value);
}

void JsonWriter::Uint(std::uint64_t value) {
    BeforeValue();
    AppendNumber(_text, value);
}

void JsonWriter::Float(float value) {
    BeforeValue();
    AppendReal(_text, value);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    AppendReal(_text, value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(value);
}

void JsonWriter::Null() {
    BeforeValue();
    _text += "null";
}

// Plain text is copied between quotes as it is; one control, non-ASCII, quote or backslash
// character sends the whole text through the library's slower escaping.
void JsonWriter::AppendQuoted(std::string_view value) {
    // Member names and most texts are plain printable ASCII: they need no escaping.
    bool plain = true;
    for (char c : value) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        _text += '"';
        _text.append(value);
        _text += '"';
        return;
    }
    // Invalid UTF-8 becomes U+FFFD so the output always parses.
    _text += nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tavrill

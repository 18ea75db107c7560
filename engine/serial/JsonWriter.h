#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrill {

// Builds compact JSON text in call order: members come out exactly in the
// order they are written. Floats use the shortest text that reads back to the
// same value ("0.1", not "0.10000000149011612"); NaN and infinities, which
// JSON cannot hold, are written as null.
class JsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void Bool(bool value);
    void Int(std::int64_t value);
    void Uint(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);
    void Null();

    const std::string& Text() const { return _text; }
    std::string TakeText() { return std::move(_text); }

private:
    void BeforeValue();
    void AppendQuoted(std::string_view value);

    std::string _text;
    std::vector<bool> _containerIsEmpty;  // one entry per open object or array
    bool _afterKey = false;
};

}  // namespace tavrill

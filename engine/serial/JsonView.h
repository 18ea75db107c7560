#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavrill {

// A read-only look at one value of a parsed JsonDocument; valid while the
// document lives. Getters return false (and leave the output alone) when the
// value is not of the asked type or does not fit it.
class JsonView {
public:
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;

    // Objects
    std::optional<JsonView> Member(std::string_view name) const;
    void ForEachMember(const std::function<void(std::string_view name, JsonView value)>& visit) const;
    // Arrays (and objects: the member count)
    std::size_t Size() const;
    JsonView At(std::size_t index) const;

    [[nodiscard]] bool GetBool(bool& out) const;
    [[nodiscard]] bool GetInt64(std::int64_t& out) const;  // integers only, not 1.5 or 1e3
    [[nodiscard]] bool GetUint64(std::uint64_t& out) const;
    [[nodiscard]] bool GetDouble(double& out) const;  // any number
    [[nodiscard]] bool GetFloat(float& out) const;    // any number, nearest float
    [[nodiscard]] bool GetString(std::string& out) const;

private:
    friend class JsonDocument;
    explicit JsonView(const void* node) : _node(node) {}
    const void* _node;  // the parser's value type, known only to JsonView.cpp
};

}  // namespace tavrill

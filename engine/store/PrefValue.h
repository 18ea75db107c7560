#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace tavrill {

// A stored preference: a text or an integer. The store keeps the type, so
// reading an integer as text (or the reverse) gives the caller's default.
using PrefValue = std::variant<std::string, std::int64_t>;

// Every key of a store (or of one of its backups) with its value.
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

// One key's change since the last flush; an empty value means "deleted".
struct PrefChange {
    std::string key;
    std::optional<PrefValue> value;
};

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace tavrill {

// A stored preference: a text or an integer. The store keeps the type, so
// reading an integer as text (or the reverse) gives the caller's default.
using PrefValue = std::variant<std::string, std::int64_t>;

// Every key of a store (or of one of its backups) with its value.
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

// One key's change since the last flush, pointing into the store's own
// values (which must stay put until it is written); no value means "deleted".
struct PrefChange {
    const std::string& key;
    const PrefValue* value;
};

}  // namespace tavrill

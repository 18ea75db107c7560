#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>

namespace tavrill {

// A value that must never reach a log, a report or an analytics event: the
// game's digest salts, pass phrases, server address and SDK keys. It has no
// stream operator and no conversion to string, so printing one by accident
// does not compile; the code that really needs it calls Reveal().
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : _value(std::move(value)) {}

    const std::string& Reveal() const { return _value; }
    bool IsSet() const { return !_value.empty(); }
    std::size_t Size() const { return _value.size(); }

    friend bool operator==(const Secret&, const Secret&) = default;

private:
    std::string _value;
};

template <class Char, class Traits>
std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>&, const Secret&) = delete;

}  // namespace tavrill

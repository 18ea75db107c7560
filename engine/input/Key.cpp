/*
 * Maps keys to their names and back through one table indexed by the enum value. Lookup by name
 * scans that table ignoring case, after trying three aliases that the table does not hold.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

#include "engine/core/Log.h"

namespace tavrill {
namespace {

constexpr int kKeyCount = static_cast<int>(Key::Count);

constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",     "A",     "B",     "C",      "D",     "E",   "F",         "G",       "H",  "I",  "J",  "K",  "L",
    "M",    "N",     "O",     "P",      "Q",     "R",   "S",         "T",       "U",  "V",  "W",  "X",  "Y",
    "Z",    "0",     "1",     "2",      "3",     "4",   "5",         "6",       "7",  "8",  "9",  "Up", "Down",
    "Left", "Right", "Space", "Escape", "Enter", "Tab", "Backspace", "F1",      "F2", "F3", "F4", "F5", "F6",
    "F7",   "F8",    "F9",    "F10",    "F11",   "F12", "Shift",     "Control", "Alt"};
// With too few names the tail of the array would be empty strings, so checking the last entry
// catches a forgotten one.
static_assert(kNames.back() == "Alt", "every Key needs its name, in enum order");

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
    if (SameIgnoringCase(name, "Esc")) return Key::Escape;
    if (SameIgnoringCase(name, "Return")) return Key::Enter;
    if (SameIgnoringCase(name, "Ctrl")) return Key::Control;
    // Starting at 1 skips None's empty name, so an empty string is logged as unknown instead of
    // matching silently.
    for (int i = 1; i < kKeyCount; ++i)
        if (SameIgnoringCase(name, kNames[i])) return static_cast<Key>(i);
    Log::Warning("input: no key named '", std::string(name), "'");
    return Key::None;
}

std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    // Values outside the table, Count included, give an empty view.
    return i >= 0 && i < kKeyCount ? kNames[i] : std::string_view();
}

}  // namespace tavrill

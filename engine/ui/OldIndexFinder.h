#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tavrill {

// How far past the expected place a new walk looks for an element of the last
// one before it maps the whole last walk into a table. Far enough
// to step over the elements a busy frame takes away at once: dozens of pooled
// numbers going back to the pool, two nodes each.
inline constexpr std::size_t kOldIndexLookAhead = 512;

// Finds where each element of the new walk was in the last one. Walks keep
// their order, so the next old element (or one a few places on, past
// elements that went) is tried before looking it up in a table of the last
// walk: an open-addressed one in a single block, as elements new to the walk
// (a number just taken from the pool) are missed every frame.
template <class Key>
class OldIndexFinder {
public:
    // A new walk: the next old element is the first, and the table is built again when needed.
    void Reset() {
        _next = 0;
        _slots.clear();
    }
    // The old elements before `next` are behind the walk (a subtree taken over whole).
    void SkipTo(std::size_t next) { _next = next; }

    template <class Entries, class KeyOf>
    std::ptrdiff_t Find(const Key* key, const Entries& old, KeyOf keyOf) {
        for (std::size_t i = _next, end = std::min(old.size(), _next + kOldIndexLookAhead); i < end; ++i)
            if (keyOf(old[i]) == key) {
                _next = i + 1;
                return static_cast<std::ptrdiff_t>(i);
            }
        if (_slots.empty()) Map(old, keyOf);
        for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & _mask) {
            const auto& [slotKey, index] = _slots[slot];
            if (!slotKey) return -1;
            if (slotKey == key) {
                _next = index + 1;
                return static_cast<std::ptrdiff_t>(index);
            }
        }
    }

private:
    template <class Entries, class KeyOf>
    void Map(const Entries& old, KeyOf keyOf) {
        std::size_t size = 16;
        while (size < 2 * old.size()) size *= 2;
        _slots.assign(size, {nullptr, 0});
        _mask = size - 1;
        // The first of equal keys wins, as a map's emplace keeps the first.
        for (std::size_t i = 0; i < old.size(); ++i) {
            const Key* key = keyOf(old[i]);
            std::size_t slot = SlotOf(key);
            while (_slots[slot].first && _slots[slot].first != key) slot = (slot + 1) & _mask;
            if (!_slots[slot].first) _slots[slot] = {key, i};
        }
    }
    std::size_t SlotOf(const Key* key) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull) & _mask;
    }

    std::size_t _next = 0;
    std::size_t _mask = 0;
    std::vector<std::pair<const Key*, std::size_t>> _slots;
};

}  // namespace tavrill

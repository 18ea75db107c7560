#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace tavrill {

// The components of one engine in the lists that the frame loop and the type
// queries walk: every component in the order it was added (the update
// order), per frame callback the ones whose type overrides it (in the same
// order), and per type the enabled ones, which join when enabled and leave
// when disabled. Leaving empties a slot; slots are compacted at frame end, so
// a walk may enable and disable components as it goes (one enabled during a
// walk is left to the next walk).
class ComponentLists {
public:
    void Add(Component& component);
    void Remove(Component& component);
    void Join(Component& component);
    void Leave(Component& component);
    void Compact();

    // Components that have started and run, in update order.
    template <class Fn>
    void ForEachRunning(Fn&& fn) {
        ForEachRunningIn(_all, fn);
    }
    // Those of them whose type overrides `callback`.
    template <class Fn>
    void ForEachRunning(FrameCallback callback, Fn&& fn) {
        ForEachRunningIn(_callees[static_cast<std::size_t>(callback)], fn);
    }
    // Enabled components of type T or of a type derived from it: grouped by
    // their own type, each group in the order its members were enabled.
    template <class T, class Fn>
    void ForEachEnabled(Fn&& fn) const {
        const std::uint64_t walkBegan = _joins;
        for (ComponentTypeId type : TypesThatAre(ComponentTypes::Id<T>()))
            for (std::size_t i = 0; i < _enabled[type].size(); ++i) {
                Component* c = _enabled[type][i];
                if (c && c->_joinStamp <= walkBegan && !c->_destroying) fn(*ComponentCast<T>(c));
            }
    }

private:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    template <class Fn>
    static void ForEachRunningIn(const std::vector<Component*>& list, Fn& fn) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = list[i];
            if (c && c->_running && c->_started && !c->_destroying) fn(*c);
        }
    }

    // The types (ascending) with enabled components, ever, that are a
    // `wanted`: learnt as types appear, so a query walks only its own lists.
    struct Matching {
        std::vector<ComponentTypeId> types;
        std::vector<ComponentTypeId> undecided;  // appeared, but no component was at hand to ask
        std::size_t seen = 0;                    // of _typesJoined
    };
    const std::vector<ComponentTypeId>& TypesThatAre(ComponentTypeId wanted) const;

    std::vector<Component*> _all;                                       // update list
    std::array<std::vector<Component*>, kFrameCallbackCount> _callees;  // by FrameCallback
    std::vector<std::vector<Component*>> _enabled;                      // by type id
    std::vector<ComponentTypeId> _emptied;                              // types whose list has empty slots
    std::vector<bool> _everJoined;                                      // by type id
    std::vector<ComponentTypeId> _typesJoined;                          // in the order of their first join
    mutable std::vector<Matching> _matching;                            // by wanted type id
    bool _allEmptied = false;
    std::uint64_t _joins = 0;  // stamps each join, so a walk can pass over later ones
};

}  // namespace tavrill

/*
 * Hands out component type ids as indexes into one table that only grows, and fills in the facts
 * that the header's inline queries read back.
 */
#include "engine/core/ComponentType.h"

#include <cassert>

namespace tavrill {

ComponentTypeId ComponentTypes::Enter(std::type_index type, ProbeFn probe, std::uint8_t callbacks) {
    ComponentTypeId id = IdOf(type);
    // IdOf may have made this entry earlier with no probe and every callback assumed; the real
    // values replace those here.
    Table()[id].probe = probe;
    Table()[id].callbacks = callbacks;
    return id;
}

ComponentTypeId ComponentTypes::IdOf(std::type_index type) {
    std::vector<Entry>& table = Table();
    for (ComponentTypeId id = 1; id < table.size(); ++id)
        if (table[id].type == type) return id;
    table.push_back(Entry{type, nullptr, {}, kAllCallbacks});
    return static_cast<ComponentTypeId>(table.size() - 1);
}

bool ComponentTypes::Learn(ComponentTypeId type, ComponentTypeId base, const Component& component) {
    std::vector<Entry>& table = Table();
    assert(type != kNone && type < table.size() && table[base].probe &&
           "ComponentTypes::IsA: ask about a type by ComponentTypes::Id<T>() of a component that was added");
    // Returns without recording anything, so a later call can still learn the answer.
    if (type == kNone || type >= table.size() || !table[base].probe) return false;
    const bool isA = table[base].probe(component);
    std::vector<Relation>& known = table[type].bases;
    // For base 5 and an empty list this makes six slots, with 0 to 4 left Unknown.
    if (known.size() <= base) known.resize(base + 1, Relation::Unknown);
    known[base] = isA ? Relation::Yes : Relation::No;
    return isA;
}

}  // namespace tavrill

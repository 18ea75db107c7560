/*
 * Holds raw pointers to components in several lists and writes each component's index back into
 * the component, so taking it out means nulling a known slot instead of searching. Add and Remove
 * cover the update list and the per-callback lists, while Join and Leave cover the per-type
 * enabled lists and tell TypesThatAre which types have appeared. Compact closes the holes and
 * rewrites the stored indices. It must run between walks, because ForEachRunningIn fixes its count
 * at the start and would index past a list that shrank.
 */
#include "engine/core/ComponentLists.h"

#include <algorithm>

namespace tavrill {

void ComponentLists::Add(Component& component) {
    component._slot = _all.size();
    _all.push_back(&component);
    for (std::size_t callback = 0; callback < kFrameCallbackCount; ++callback) {
        if (!ComponentTypes::Overrides(component._typeId, static_cast<FrameCallback>(callback))) continue;
        component._calleeSlots[callback] = _callees[callback].size();
        _callees[callback].push_back(&component);
    }
}

void ComponentLists::Remove(Component& component) {
    Leave(component);
    // kNoSlot is the largest size_t, so the bounds test fails for a component that is in no list,
    // and a second Remove changes nothing. The pointer test keeps a stale index from clearing
    // another component's slot.
    if (component._slot < _all.size() && _all[component._slot] == &component) {
        _all[component._slot] = nullptr;
        _allEmptied = true;
    }
    component._slot = kNoSlot;
    for (std::size_t callback = 0; callback < kFrameCallbackCount; ++callback) {
        std::size_t& slot = component._calleeSlots[callback];
        if (slot < _callees[callback].size() && _callees[callback][slot] == &component)
            _callees[callback][slot] = nullptr;
        slot = kNoSlot;
    }
}

void ComponentLists::Join(Component& component) {
    if (component._enabledSlot != kNoSlot) return;
    const ComponentTypeId type = component._typeId;
    // Type ids index these vectors directly: id 5 with three lists grows them to six.
    if (_enabled.size() <= type) {
        _enabled.resize(type + 1);
        _everJoined.resize(type + 1, false);
    }
    if (!_everJoined[type]) {
        _everJoined[type] = true;
        _typesJoined.push_back(type);
    }
    component._enabledSlot = _enabled[type].size();
    // If a walk began at 7 joins, a component enabled during it gets stamp 8 and is passed over.
    // One that leaves and rejoins mid-walk is likewise not visited again.
    component._joinStamp = ++_joins;
    _enabled[type].push_back(&component);
}

void ComponentLists::Leave(Component& component) {
    if (component._enabledSlot == kNoSlot) return;
    _enabled[component._typeId][component._enabledSlot] = nullptr;
    _emptied.push_back(component._typeId);
    component._enabledSlot = kNoSlot;
}

const std::vector<ComponentTypeId>& ComponentLists::TypesThatAre(ComponentTypeId wanted) const {
    if (_matching.size() <= wanted) _matching.resize(wanted + 1);
    Matching& m = _matching[wanted];
    while (m.seen < _typesJoined.size()) m.undecided.push_back(_typesJoined[m.seen++]);
    // Whether a type is another is asked of one of its components.
    std::erase_if(m.undecided, [&](ComponentTypeId type) {
        const std::vector<Component*>& list = _enabled[type];
        auto sample = std::find_if(list.begin(), list.end(), [](const Component* c) { return c != nullptr; });
        // With only holes in the list there is nobody to ask, so the type stays undecided until a
        // later query.
        if (sample == list.end()) return false;
        if (ComponentTypes::IsA(type, wanted, **sample))
            m.types.insert(std::upper_bound(m.types.begin(), m.types.end(), type), type);
        // Match or not, the answer is final and the type is not asked about again for this
        // `wanted`.
        return true;
    });
    return m.types;
}

namespace {

// Closes the holes of a list, re-slotting only what follows the first one.
template <class Slot>
void CloseHoles(std::vector<Component*>& list, Slot slot) {
    auto first = std::find(list.begin(), list.end(), nullptr);
    if (first == list.end()) return;
    const std::size_t from = static_cast<std::size_t>(first - list.begin());
    // Order survives: [A, null, B, null, C] becomes [A, B, C], then B gets slot 1 and C slot 2.
    list.erase(std::remove(first, list.end(), nullptr), list.end());
    for (std::size_t i = from; i < list.size(); ++i) slot(*list[i]) = i;
}

}  // namespace

void ComponentLists::Compact() {
    if (_allEmptied) {
        CloseHoles(_all, [](Component& c) -> std::size_t& { return c._slot; });
        // A removed component leaves a hole in its callbacks' lists too.
        for (std::size_t callback = 0; callback < kFrameCallbackCount; ++callback)
            CloseHoles(_callees[callback],
                       [callback](Component& c) -> std::size_t& { return c._calleeSlots[callback]; });
        _allEmptied = false;
    }
    // A type whose components left many times this frame is compacted once.
    std::sort(_emptied.begin(), _emptied.end());
    // unique drops only neighbouring duplicates, hence the sort: 4, 2, 4 becomes 2, 4, 4 and then
    // 2, 4.
    _emptied.erase(std::unique(_emptied.begin(), _emptied.end()), _emptied.end());
    for (ComponentTypeId type : _emptied)
        CloseHoles(_enabled[type], [](Component& c) -> std::size_t& { return c._enabledSlot; });
    _emptied.clear();
}

}  // namespace tavrill

#include "engine/core/ComponentLists.h"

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
    if (_enabled.size() <= type) _enabled.resize(type + 1);
    component._enabledSlot = _enabled[type].size();
    component._joinStamp = ++_joins;
    _enabled[type].push_back(&component);
}

void ComponentLists::Leave(Component& component) {
    if (component._enabledSlot == kNoSlot) return;
    _enabled[component._typeId][component._enabledSlot] = nullptr;
    _emptied.push_back(component._typeId);
    component._enabledSlot = kNoSlot;
}

void ComponentLists::Compact() {
    if (_allEmptied) {
        std::erase(_all, nullptr);
        for (std::size_t i = 0; i < _all.size(); ++i) _all[i]->_slot = i;
        // A removed component leaves a hole in its callbacks' lists too.
        for (std::size_t callback = 0; callback < kFrameCallbackCount; ++callback) {
            auto& list = _callees[callback];
            std::erase(list, nullptr);
            for (std::size_t i = 0; i < list.size(); ++i) list[i]->_calleeSlots[callback] = i;
        }
        _allEmptied = false;
    }
    for (ComponentTypeId type : _emptied) {
        auto& list = _enabled[type];
        std::erase(list, nullptr);
        for (std::size_t i = 0; i < list.size(); ++i) list[i]->_enabledSlot = i;
    }
    _emptied.clear();
}

}  // namespace tavrill

#pragma once
#include <memory>

#include "engine/core/Object.h"

namespace tavrill {

// A reference to a scene object that reads as empty once the object is
// destroyed. Resolve it where it is used; "gone" is a normal case.
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        _object = object;
        _alive = object ? std::weak_ptr<bool>(static_cast<const Object*>(object)->AliveToken()) : std::weak_ptr<bool>();
    }
    T* Get() const {
        if (!_object) return nullptr;
        auto alive = _alive.lock();
        return alive && *alive ? _object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _object = nullptr;
    std::weak_ptr<bool> _alive;
};

}  // namespace tavrill

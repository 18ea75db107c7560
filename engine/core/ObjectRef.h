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
        const std::shared_ptr<bool>* token = object ? &static_cast<const Object*>(object)->AliveToken() : nullptr;
        _alive = token ? std::weak_ptr<bool>(*token) : std::weak_ptr<bool>();
        _flag = token ? token->get() : nullptr;
    }
    // While the token has an owner its flag exists, so the flag is read
    // without locking the token (scene objects live on one thread).
    T* Get() const {
        if (!_object || _alive.expired()) return nullptr;
        return *_flag ? _object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _object = nullptr;
    std::weak_ptr<bool> _alive;
    const bool* _flag = nullptr;  // the token's flag
};

}  // namespace tavrill

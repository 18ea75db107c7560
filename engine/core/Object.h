#pragma once
#include <memory>

namespace tavrill {

// Base of everything that lives in a scene and can be destroyed: a GameObject
// or a Component. Its alive token is what ObjectRef watches.
class Object {
public:
    Object() = default;
    Object(const Object&) : _alive(std::make_shared<bool>(true)) {}  // a copy is a new object
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *_alive = false; }

    const std::shared_ptr<bool>& AliveToken() const { return _alive; }
    bool IsDestroying() const { return _destroying; }

protected:
    friend class Engine;
    friend class SceneLifecycle;
    bool _destroying = false;  // Destroy() was called; the object goes at the end of the frame

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace tavrill

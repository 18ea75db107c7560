#pragma once

namespace tavrill {

// Implemented by components that reset themselves when their object is taken
// from a pool (OnSpawn) and tidy up when it goes back (OnDespawn).
class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
};

}  // namespace tavrill

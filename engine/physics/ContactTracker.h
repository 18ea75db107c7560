#pragma once
// Turns the touching pairs of each step into trigger enter, stay and exit and
// collision enter callbacks; physics sources only.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ComponentType.h"

class btCollisionDispatcher;

namespace tavrill {

class Collider;
class Engine;
class GameObject;

class ContactTracker {
public:
    explicit ContactTracker(const Engine& engine) : _engine(engine) {}
    // Reads the touching pairs from the step that just ran, compares them with
    // the previous step's and delivers the callbacks.
    void Update(btCollisionDispatcher& dispatcher);
    // A collider left the world (disabled, deactivated, destroyed): its
    // partners get their exit; it gets nothing more.
    void Forget(Collider& collider, std::uint32_t id);
    std::size_t TouchingCount() const { return _touching.size(); }
    // The two registered colliders touched in the last step.
    bool AreTouching(std::uint32_t idA, std::uint32_t idB) const;
    // From now on pairs end without a word: the engine is ending, and a
    // partner may be half gone.
    void Silence() { _silent = true; }

private:
    struct Pair {
        std::uint64_t key = 0;  // lower registration id first
        Collider* a = nullptr;
        Collider* b = nullptr;
        // Where they touch in this step's manifolds: read only when the pair
        // begins, as most solid pairs just go on resting on each other.
        std::int32_t manifold = 0;
        std::uint8_t deepest = 0;  // the point in the manifold
        bool swapped = false;      // a is the manifold's second object
        bool trigger = false;
    };
    // What a collision enter reports of its pair.
    struct Contact {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // toward a
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
    };
    using Kind = PhysicsCallback;
    struct Event {
        Kind kind;
        Pair pair;
        bool onlyB = false;  // a has left the world: b alone hears of it
        Contact contact{};
    };

    static Contact ContactOf(const Pair& pair, btCollisionDispatcher& dispatcher);
    bool StillHere(const Collider& collider, std::uint32_t id) const;
    void Gather(btCollisionDispatcher& dispatcher);
    void Diff(btCollisionDispatcher& dispatcher);
    void Deliver(const Event& event);
    void DeliverSide(const Event& event, bool toA);
    void DeliverAll();

    std::vector<Pair> _touching;  // sorted by key
    std::vector<Pair> _scratch;
    std::vector<Event> _events;
    std::vector<Event> _delivering;
    const Engine& _engine;
    bool _dispatching = false;
    bool _silent = false;
};

}  // namespace tavrill

/*
 * Turns the manifolds Bullet holds after a step into enter, stay and exit callbacks. Update
 * gathers the touching pairs into _scratch, sorted by key, merges them with _touching from the
 * previous step to queue events, swaps the two lists and then delivers. Forget queues the exits of
 * a collider that leaves the world and shares the same delivery loop. A callback may itself make
 * colliders leave, so events hold copies of their pair with its registration ids, and validity is
 * checked again before each callback.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"

namespace tavrill {
namespace {

// Bullet keeps points a little apart from touching; only those at (or very
// near) contact count, so a trigger is left as soon as the shapes part.
constexpr btScalar kTouchDistance = 0.005f;

// A gathered pair has its lower id in the high 32 bits: ids 3 and 7 give 0x0000000300000007, so
// IdA is 3 and IdB is 7.
std::uint32_t IdA(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t IdB(std::uint64_t key) { return static_cast<std::uint32_t>(key & 0xffffffffu); }

// Reads the velocity kept from before the step, because the solver may already have changed the
// body's own by the time contacts are read. A collider without a body counts as standing still.
glm::vec3 VelocityBefore(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodySlotTag)
        return static_cast<const BodySlot*>(object->getUserPointer())->velocityBeforeStep;
    auto* slot = static_cast<const ColliderSlot*>(object->getUserPointer());
    return slot->bodySlot ? slot->bodySlot->velocityBeforeStep : glm::vec3(0.0f);
}

}  // namespace

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Gather(dispatcher);
    Diff(dispatcher);
    DeliverAll();
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
    _scratch.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const btManifoldPoint* deepest = nullptr;
        int deepestIndex = 0;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Overlap is a negative distance, so the smallest value is the deepest point: of
            // 0.004, -0.01 and 0.02 the second wins, and the third is too far apart to count at
            // all.
            if (point.getDistance() <= kTouchDistance && (!deepest || point.getDistance() < deepest->getDistance())) {
                deepest = &point;
                deepestIndex = p;
            }
        }
        if (!deepest) continue;
        const ColliderSlot* slot0 = SlotOf(manifold->getBody0(), deepest->m_index0);
        const ColliderSlot* slot1 = SlotOf(manifold->getBody1(), deepest->m_index1);
        if (!slot0 || !slot1 || slot0 == slot1) continue;
        const ColliderSlot& s0 = *slot0;
        const ColliderSlot& s1 = *slot1;
        // Ordering by id gives the same key whichever way round Bullet lists the two objects:
        // slots with ids 9 and 4 are swapped, so a is 4 and b is 9.
        const bool swap = s1.id < s0.id;
        Pair& pair = _scratch.emplace_back();
        pair.a = swap ? s1.collider : s0.collider;
        pair.b = swap ? s0.collider : s1.collider;
        pair.key = swap ? (std::uint64_t(s1.id) << 32 | s0.id) : (std::uint64_t(s0.id) << 32 | s1.id);
        pair.manifold = m;
        pair.deepest = static_cast<std::uint8_t>(deepestIndex);
        pair.swapped = swap;
        pair.trigger = s0.trigger || s1.trigger;
    }
    std::sort(_scratch.begin(), _scratch.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    // The same two colliders can turn up in more than one manifold. Diff expects each key once per
    // list, or one touch would be reported twice.
    _scratch.erase(
        std::unique(_scratch.begin(), _scratch.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        _scratch.end());
}

ContactTracker::Contact ContactTracker::ContactOf(const Pair& pair, btCollisionDispatcher& dispatcher) {
    // The index comes from this step's Gather and holds only while the dispatcher's manifold array
    // is unchanged. Diff therefore copies the contact into the event before any callback runs.
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(pair.manifold);
    const btManifoldPoint& point = manifold.getContactPoint(pair.deepest);
    Contact contact;
    // Bullet's normal points from object1 toward object0.
    const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
    // Unswapped, a is object0 and the normal already points toward it; swapped, a is object1 and
    // the normal has to be turned round.
    contact.normal = pair.swapped ? -normal : normal;
    contact.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
    const glm::vec3 v0 = VelocityBefore(manifold.getBody0());
    const glm::vec3 v1 = VelocityBefore(manifold.getBody1());
    contact.velocityA = pair.swapped ? v1 : v0;
    contact.velocityB = pair.swapped ? v0 : v1;
    return contact;
}

void ContactTracker::Diff(btCollisionDispatcher& dispatcher) {
    std::size_t i = 0;
    std::size_t j = 0;
    auto began = [&](const Pair& p) {
        if (p.trigger) {
            _events.push_back({Kind::TriggerEnter, p});
            return;
        }
        _events.push_back({Kind::CollisionEnter, p, false, ContactOf(p, dispatcher)});
    };
    auto ended = [&](const Pair& p) {
        // Solid pairs have no exit callback, so they end without an event.
        if (p.trigger) _events.push_back({Kind::TriggerExit, p});
    };
    // Both lists are sorted by key, so one merge pass finds every change. With keys 1, 2 in
    // _touching and 2, 3 in _scratch, 1 ends, 2 goes on and 3 begins.
    while (i < _touching.size() || j < _scratch.size()) {
        if (j == _scratch.size() || (i < _touching.size() && _touching[i].key < _scratch[j].key)) {
            ended(_touching[i++]);
        } else if (i == _touching.size() || _scratch[j].key < _touching[i].key) {
            began(_scratch[j++]);
        } else {
            const Pair& now = _scratch[j];
            // A pair that changed kind ends as the old and begins as the new: trigger to solid
            // gives TriggerExit then CollisionEnter, solid to trigger gives TriggerEnter alone.
            if (now.trigger != _touching[i].trigger) {
                ended(_touching[i]);
                began(now);
            } else if (now.trigger) {
                _events.push_back({Kind::TriggerStay, now});
            }
            ++i;
            ++j;
        }
    }
    // Done before delivery, so AreTouching and Forget, when called from a callback, work on this
    // step's pairs.
    _touching.swap(_scratch);
}

void ContactTracker::Forget(Collider& collider, std::uint32_t id) {
    // One pass: the pairs of the one leaving give their exits and go.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _touching.size(); ++i) {
        const Pair& p = _touching[i];
        const bool leavingIsA = IdA(p.key) == id;
        if (!leavingIsA && IdB(p.key) != id) {
            // Kept pairs slide down in their old order, so _touching stays sorted for the binary
            // search in AreTouching.
            if (kept != i) _touching[kept] = p;
            ++kept;
            continue;
        }
        if (!p.trigger) continue;
        Event exit{Kind::TriggerExit, p, true};  // the one leaving goes first and hears nothing
        // The pair is turned so that the one leaving is a, which is what onlyB relies on. If id 7
        // leaves partner 3, the key now holds 7 in its high half; that breaks the usual order, but
        // event keys are only split into ids, never searched.
        exit.pair.a = &collider;
        exit.pair.b = leavingIsA ? p.b : p.a;
        exit.pair.key = std::uint64_t(id) << 32 | (leavingIsA ? IdB(p.key) : IdA(p.key));
        _events.push_back(exit);
    }
    _touching.resize(kept);
    DeliverAll();
}

bool ContactTracker::AreTouching(std::uint32_t idA, std::uint32_t idB) const {
    // The key is built lower id first, as in Gather, so the arguments may come in either order.
    const std::uint64_t key = idA < idB ? (std::uint64_t(idA) << 32 | idB) : (std::uint64_t(idB) << 32 | idA);
    auto it = std::lower_bound(_touching.begin(), _touching.end(), key,
                               [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != _touching.end() && it->key == key;
}

void ContactTracker::DeliverAll() {
    if (_silent) {
        _events.clear();
        return;
    }
    if (_dispatching) return;  // the loop below is running further up the stack
    _dispatching = true;
    while (!_events.empty()) {
        // A callback can add events through Forget. Swapping keeps the list being walked
        // unchanged, and the outer loop picks up the additions afterwards, in the order they were
        // queued.
        _delivering.swap(_events);
        for (const Event& event : _delivering) Deliver(event);
        _delivering.clear();
    }
    _dispatching = false;
}

void ContactTracker::Deliver(const Event& event) {
    if (!event.onlyB) DeliverSide(event, true);
    DeliverSide(event, false);
}

bool ContactTracker::StillHere(const Collider& collider, std::uint32_t id) const {
    // A different id means the collider was unregistered and registered again after the event was
    // queued; the event belongs to the earlier registration and is dropped.
    if (!collider._slot || collider._slot->id != id || collider.IsDestroying()) return false;
    // Most steps destroy nothing: the parents are looked at only when something goes.
    return !(_engine.HasQueuedDestroys() || _engine.IsShuttingDown()) || !IsLeaving(collider);
}

void ContactTracker::DeliverSide(const Event& event, bool toA) {
    const Pair& p = event.pair;
    Collider& receiver = toA ? *p.a : *p.b;
    Collider& other = toA ? *p.b : *p.a;
    std::uint32_t receiverId = toA ? IdA(p.key) : IdB(p.key);
    std::uint32_t otherId = toA ? IdB(p.key) : IdA(p.key);
    // In an exit queued by Forget, a has already left the world, so checking it would drop the
    // very callback b is owed.
    bool otherMayBeGone = event.onlyB;
    auto stillValid = [&] {
        if (!StillHere(receiver, receiverId)) return false;
        return otherMayBeGone || StillHere(other, otherId);
    };
    Collision collision;
    if (event.kind == Kind::CollisionEnter) {
        collision.Other = &other;
        const Contact& contact = event.contact;
        collision.Point = contact.point;
        collision.Normal = toA ? contact.normal : -contact.normal;
        collision.RelativeVelocity =
            toA ? contact.velocityA - contact.velocityB : contact.velocityB - contact.velocityA;
    }
    GameObject* objects[2] = {receiver.GetGameObject(), nullptr};
    // The body's object hears the event as well as the collider's own. When both are the same
    // object the second entry stays null, so no component is called twice.
    if (Rigidbody* body = receiver._slot ? receiver._slot->body : nullptr; body && body->GetGameObject() != objects[0])
        objects[1] = body->GetGameObject();
    for (GameObject* object : objects) {
        if (!object || !object->MayHear(event.kind)) continue;
        const auto& components = object->Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            // Most components hear nothing of contacts: theirs is Component's empty callback.
            if (!ComponentTypes::Overrides(c->TypeId(), event.kind)) continue;
            // An earlier callback in this loop may have disabled or destroyed either collider, so
            // one check before the loop would not be enough.
            if (!stillValid()) return;
            if (c->IsDestroying()) continue;
            switch (event.kind) {
                case Kind::TriggerEnter:
                    c->OnTriggerEnter(other);
                    break;
                case Kind::TriggerStay:
                    c->OnTriggerStay(other);
                    break;
                case Kind::TriggerExit:
                    c->OnTriggerExit(other);
                    break;
                case Kind::CollisionEnter:
                    c->OnCollisionEnter(collision);
                    break;
            }
        }
    }
}

}  // namespace tavrill

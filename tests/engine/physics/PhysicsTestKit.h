/*
 * Builds one-collider objects and bodies for the physics tests and records the callbacks they
 * receive as text. Recorders may share one log, so its order shows which object was told first; a
 * test compares the log after stepping the engine, and Take empties it between phases.
 */
#pragma once
// Small scene builders and an event recorder shared by the physics tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tavrill::testing {

// Writes "<receiver> <event> <other>" for every physics callback it hears.
class Recorder : public Component {
public:
    // The log is not owned and must outlive the recorder's callbacks.
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}

    // Optional. Runs inside the physics callback, after the entry is logged, so a test can change
    // the scene at that moment.
    std::function<void(const std::string& kind, Collider& other)> onEvent;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override { Record("enter", other); }
    void OnTriggerStay(Collider& other) override { Record("stay", other); }
    void OnTriggerExit(Collider& other) override { Record("exit", other); }
    void OnCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        Record("collision", *collision.Other);
    }

private:
    void Record(const std::string& kind, Collider& other) {
        _log->push_back(GetGameObject()->Name() + " " + kind + " " + other.GetGameObject()->Name());
        if (onEvent) onEvent(kind, other);
    }
    std::vector<std::string>* _log;
};

// Layer and position are set before the collider is added, so it starts out in its final place.
inline GameObject* MakeSphere(const std::string& name, const glm::vec3& position, float radius, bool trigger = false,
                              int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    auto* collider = object->AddComponent<SphereCollider>();
    collider->SetRadius(radius);
    collider->SetTrigger(trigger);
    return object;
}

// The size is the full edge length: a box of size 1 at z = 10 has its near face at 9.5.
inline GameObject* MakeBox(const std::string& name, const glm::vec3& position, const glm::vec3& size, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    object->AddComponent<BoxCollider>()->SetSize(size);
    return object;
}

// Angular drag is set to zero so that it does not slow a body's spin.
inline Rigidbody* AddBody(GameObject* object, bool kinematic = false) {
    auto* body = object->AddComponent<Rigidbody>();
    body->SetKinematic(kinematic);
    body->SetAngularDrag(0.0f);
    return body;
}

// Runs exactly n fixed steps (one per frame).
inline void FixedSteps(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(Engine::kFixedDeltaTime);
}

inline std::vector<std::string> Take(std::vector<std::string>& log) {
    std::vector<std::string> taken;
    // Swapping leaves the caller's vector empty but in place, so recorders pointing at it keep
    // working.
    taken.swap(log);
    return taken;
}

}  // namespace tavrill::testing

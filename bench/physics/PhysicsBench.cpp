// One fixed step of a busy planet: walkers pulled to the centre, moving
// trigger zones, and arrows shot at a mesh wall, with every callback live.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tavrill {
namespace {

constexpr float kPlanetRadius = 20.0f;

struct Counts {
    long triggerCalls = 0;
    long collisionCalls = 0;
};

class CallbackCounter : public Component {
public:
    explicit CallbackCounter(Counts* counts) : _counts(counts) {}
    void OnTriggerEnter(Collider&) override { ++_counts->triggerCalls; }
    void OnTriggerStay(Collider&) override { ++_counts->triggerCalls; }
    void OnTriggerExit(Collider&) override { ++_counts->triggerCalls; }
    void OnCollisionEnter(const Collision&) override { ++_counts->collisionCalls; }

private:
    Counts* _counts;
};

class PlanetPull : public Component {
public:
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        glm::vec3 position = body->Position();
        body->AddForce(-glm::normalize(position) * 9.8f, ForceMode::Acceleration);
        // Walk along the surface so walkers keep meeting the zones.
        body->AddForce(glm::cross(position, glm::vec3(0, 1, 0)) * 0.05f, ForceMode::Acceleration);
    }
};

// A kinematic trigger zone orbiting the planet just above its surface.
class Orbit : public Component {
public:
    Orbit(glm::vec3 axis, glm::vec3 start, float speed) : _axis(axis), _start(start), _speed(speed) {}
    void FixedUpdate() override {
        _angle += _speed * Engine::kFixedDeltaTime;
        GetComponent<Rigidbody>()->MovePosition(glm::angleAxis(_angle, _axis) * _start);
    }

private:
    glm::vec3 _axis, _start;
    float _speed;
    float _angle = 0.0f;
};

// A small fast body shot at the wall again and again.
class Arrow : public Component {
public:
    explicit Arrow(glm::vec3 start) : _start(start) {}
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        if (body->Position().x > 40.5f || body->Position().x < 25.0f || ++_steps > 40) Shoot(*body);
    }

private:
    void Shoot(Rigidbody& body) {
        _steps = 0;
        GetTransform().SetPosition(_start);
        body.SetVelocity(glm::vec3(60.0f, 0.0f, 0.0f));
    }
    glm::vec3 _start;
    int _steps = 0;
};

void BuildWall() {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    constexpr int kCells = 20;
    for (int y = 0; y <= kCells; ++y)
        for (int z = 0; z <= kCells; ++z) vertices.emplace_back(40.0f, -10.0f + y, -10.0f + z);
    for (int y = 0; y < kCells; ++y)
        for (int z = 0; z < kCells; ++z) {
            std::uint32_t i = static_cast<std::uint32_t>(y * (kCells + 1) + z);
            indices.insert(indices.end(), {i, i + 1, i + kCells + 1, i + 1, i + kCells + 2, i + kCells + 1});
        }
    GameObject::Create("wall")->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
}

void BuildScene(Counts& counts) {
    Random::InitState(7);
    GameObject::Create("planet")->AddComponent<SphereCollider>()->SetRadius(kPlanetRadius);
    for (int i = 0; i < 100; ++i) {
        GameObject* walker = GameObject::Create("walker");
        glm::vec3 up = Random::OnUnitSphere();
        walker->GetTransform().SetPositionAndRotation(up * (kPlanetRadius + 1.2f),
                                                      Math::FromToRotation(glm::vec3(0, 1, 0), up));
        auto* capsule = walker->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        auto* body = walker->AddComponent<Rigidbody>();
        body->SetFreezeRotation(true);
        body->SetDrag(1.0f);
        walker->AddComponent<PlanetPull>();
        walker->AddComponent<CallbackCounter>(&counts);
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* zone = GameObject::Create("zone");
        glm::vec3 start = Random::OnUnitSphere() * (kPlanetRadius + 1.0f);
        zone->GetTransform().SetPosition(start);
        auto* sphere = zone->AddComponent<SphereCollider>();
        sphere->SetRadius(1.0f);
        sphere->SetTrigger(true);
        zone->AddComponent<Rigidbody>()->SetKinematic(true);
        zone->AddComponent<Orbit>(Random::OnUnitSphere(), start, Random::Range(0.1f, 0.5f));
        zone->AddComponent<CallbackCounter>(&counts);
    }
    BuildWall();
    for (int i = 0; i < 200; ++i) {
        GameObject* arrow = GameObject::Create("arrow");
        glm::vec3 start(30.0f + Random::Range(0.0f, 2.0f), Random::Range(-9.0f, 9.0f), Random::Range(-9.0f, 9.0f));
        arrow->GetTransform().SetPosition(start);
        arrow->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* body = arrow->AddComponent<Rigidbody>();
        body->SetContinuous(true);
        arrow->AddComponent<Arrow>(start);
        arrow->AddComponent<CallbackCounter>(&counts);
    }
}

void BM_BusyPlanetFixedStep(benchmark::State& state) {
    Engine engine;
    Counts counts;
    BuildScene(counts);
    engine.StepFrames(100);  // walkers land, zones and arrows get going
    counts = Counts();
    for (auto _ : state) engine.RunFrame(Engine::kFixedDeltaTime);
    double steps = static_cast<double>(state.iterations());
    state.counters["trigger_calls_per_step"] = static_cast<double>(counts.triggerCalls) / steps;
    state.counters["collision_calls_per_step"] = static_cast<double>(counts.collisionCalls) / steps;
    state.counters["bodies"] = static_cast<double>(engine.Service<PhysicsWorld>().BodyCount());
}
BENCHMARK(BM_BusyPlanetFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace tavrill

BENCHMARK_MAIN();

// One fixed step of a busy planet: walkers pulled to the centre, moving
// trigger zones, and arrows shot at a mesh wall, with every callback live.
// The time is the whole engine frame of one fixed step; the same planet in
// bare Bullet (same shapes, counts, solver iterations, CCD thresholds and
// pair rules) steps in the same loop, and "ratio" is ours / bare. We want
// the ratio at 1.2 or below and the step under 1 ms.
#include <chrono>
#include <cmath>

#include <benchmark/benchmark.h>

#include "bench/physics/BareBulletPlanet.h"
#include "bench/physics/BusyPlanet.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tavrill {
namespace {

using P = BusyPlanet;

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

// The game's components find their body once, when they wake.
class BodyUser : public Component {
public:
    void Awake() override { _body = GetComponent<Rigidbody>(); }

protected:
    Rigidbody* Body() const { return _body.Get(); }

private:
    ObjectRef<Rigidbody> _body;
};

class PlanetPull : public BodyUser {
public:
    void FixedUpdate() override {
        Rigidbody* body = Body();
        glm::vec3 position = body->Position();
        body->AddForce(-glm::normalize(position) * P::kPull, ForceMode::Acceleration);
        // Walk along the surface so walkers keep meeting the zones.
        body->AddForce(glm::cross(position, glm::vec3(0, 1, 0)) * P::kWalk, ForceMode::Acceleration);
    }
};

// A kinematic trigger zone orbiting the planet just above its surface.
class Orbit : public BodyUser {
public:
    explicit Orbit(const P::Zone& path) : _path(path) {}
    void FixedUpdate() override {
        _angle += _path.speed * Engine::kFixedDeltaTime;
        Body()->MovePosition(glm::angleAxis(_angle, _path.axis) * _path.start);
    }

private:
    P::Zone _path;
    float _angle = 0.0f;
};

// A small fast body shot at the wall again and again.
class Arrow : public BodyUser {
public:
    explicit Arrow(glm::vec3 start) : _start(start) {}
    void FixedUpdate() override {
        Rigidbody* body = Body();
        if (P::ArrowIsDone(body->Position(), _steps)) Shoot(*body);
    }

private:
    void Shoot(Rigidbody& body) {
        _steps = 0;
        GetTransform().SetPosition(_start);
        body.SetVelocity(glm::vec3(P::kArrowSpeed, 0.0f, 0.0f));
    }
    glm::vec3 _start;
    int _steps = 0;
};

void BuildScene(const BusyPlanet& planet, Counts& counts) {
    GameObject::Create("planet")->AddComponent<SphereCollider>()->SetRadius(P::kPlanetRadius);
    for (const glm::vec3& up : planet.walkerUps) {
        GameObject* walker = GameObject::Create("walker");
        walker->GetTransform().SetPositionAndRotation(up * (P::kPlanetRadius + P::kWalkerLift),
                                                      Math::FromToRotation(glm::vec3(0, 1, 0), up));
        auto* capsule = walker->AddComponent<CapsuleCollider>();
        capsule->SetRadius(P::kWalkerRadius);
        capsule->SetHeight(P::kWalkerHeight);
        auto* body = walker->AddComponent<Rigidbody>();
        body->SetFreezeRotation(true);
        body->SetDrag(P::kWalkerDrag);
        walker->AddComponent<PlanetPull>();
        walker->AddComponent<CallbackCounter>(&counts);
    }
    for (const P::Zone& path : planet.zones) {
        GameObject* zone = GameObject::Create("zone");
        zone->GetTransform().SetPosition(path.start);
        auto* sphere = zone->AddComponent<SphereCollider>();
        sphere->SetRadius(P::kZoneRadius);
        sphere->SetTrigger(true);
        zone->AddComponent<Rigidbody>()->SetKinematic(true);
        zone->AddComponent<Orbit>(path);
        zone->AddComponent<CallbackCounter>(&counts);
    }
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    P::WallMesh(vertices, indices);
    GameObject::Create("wall")->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
    for (const glm::vec3& start : planet.arrowStarts) {
        GameObject* arrow = GameObject::Create("arrow");
        arrow->GetTransform().SetPosition(start);
        arrow->AddComponent<SphereCollider>()->SetRadius(P::kArrowRadius);
        auto* body = arrow->AddComponent<Rigidbody>();
        body->SetContinuous(true);
        arrow->AddComponent<Arrow>(start);
        arrow->AddComponent<CallbackCounter>(&counts);
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BusyPlanetFixedStep(benchmark::State& state) {
    const BusyPlanet planet = BusyPlanet::Draw(100, 200, 200);
    Engine engine;
    Counts counts;
    BuildScene(planet, counts);
    BareBulletPlanet bare(planet);
    for (int i = 0; i < 100; ++i) {  // walkers land, zones and arrows get going
        engine.RunFrame(Engine::kFixedDeltaTime);
        bare.Step(Engine::kFixedDeltaTime);
    }
    counts = Counts();
    double oursSeconds = 0.0, bareSeconds = 0.0;
    long bareTouching = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.RunFrame(Engine::kFixedDeltaTime);
        const double ours = SecondsSince(start);
        start = std::chrono::steady_clock::now();
        bare.Step(Engine::kFixedDeltaTime);
        bareSeconds += SecondsSince(start);
        oursSeconds += ours;
        bareTouching += bare.TouchingPairs();
        state.SetIterationTime(ours);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bareSeconds / steps * 1e6;
    state.counters["ratio"] = oursSeconds / bareSeconds;
    state.counters["trigger_calls_per_step"] = static_cast<double>(counts.triggerCalls) / steps;
    state.counters["collision_calls_per_step"] = static_cast<double>(counts.collisionCalls) / steps;
    state.counters["bare_touching_per_step"] = static_cast<double>(bareTouching) / steps;
    state.counters["bodies"] = static_cast<double>(engine.Service<PhysicsWorld>().BodyCount());
}
BENCHMARK(BM_BusyPlanetFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseManualTime();

}  // namespace
}  // namespace tavrill

BENCHMARK_MAIN();

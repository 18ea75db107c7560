// One frame of a busy scene: 10,000 updating components, 1,000 live tweens
// and 1,000 waiting routines. Goal: under 1 ms per frame on one core.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

using namespace tavrill;

namespace {

struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += 90.0f * Time::DeltaTime(); }
};

struct Waiter : Component {
    Routine Loop() {
        // A 1000 s wait is 60,000 frames at 1/60 s, so the routine normally stays parked; the loop
        // waits again if it ever elapses.
        for (;;) co_await WaitForSeconds(1000.0f);
    }
    void Start() override { StartRoutine(Loop()); }
};

void BM_CoreFrame(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i) {
        GameObject* go = GameObject::Create("o");
        go->AddComponent<Spinner>();
        if (i < 1000) {
            go->AddComponent<Waiter>();
            // Endless loops and a 1e6 s duration keep the tween live however many iterations the
            // benchmark runs.
            Tween::Move(go->GetTransform(), {1, 2, 3}, 1e6f).SetLoops(-1, LoopType::Yoyo);
        }
    }
    // One untimed frame first, so that work done once on the first frame stays out of the
    // measurement.
    engine.RunFrame(1.0 / 60.0);
    for (auto _ : state) engine.RunFrame(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(engine.LiveRoutineCount());
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

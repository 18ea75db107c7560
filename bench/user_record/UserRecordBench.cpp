// A plain setter of the user record (serialise the whole record, digest it,
// write both into the store; no flush) against the bare SHA-256 of the same
// bytes, measured in the same run. Goal: the setter under 8 times the digest.
#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/crypto/Sha256.h"
#include "engine/serial/RecordJson.h"
#include "engine/settings/SettingsService.h"
#include "game/progress/UserController.h"

using namespace tavrill;

namespace {

struct Fixture {
    Fixture() {
        Log::SetEnabled(false);
        BuildSettings& settings = engine.Service<SettingsService>().Build;
        settings.digestPrefix = Secret("Pq7xZ2a");
        settings.digestSalt = Secret("Lm4Rt9sWq");
        user = GameObject::Create("user")->AddComponent<UserController>();
        json = WriteRecordJson(user->CurrentUser());
    }
    Engine engine;
    UserController* user = nullptr;
    std::string json;
};

// Seconds per call of fn, over enough calls to smooth the clock.
template <class Fn>
double SecondsPerCall(Fn&& fn) {
    constexpr int kCalls = 20000;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kCalls;
}

void BM_UserSetter(benchmark::State& state) {
    Fixture f;
    int gold = 0;
    for (auto _ : state) f.user->SetGold(++gold);
    std::string text = "Pq7xZ2aLm4Rt9sWq" + f.json;
    double setter = SecondsPerCall([&] { f.user->SetGold(++gold); });
    double digest = SecondsPerCall([&] { benchmark::DoNotOptimize(Sha256Hex(std::string_view(text))); });
    state.counters["recordBytes"] = static_cast<double>(f.json.size());
    state.counters["ratio_vs_sha256"] = setter / digest;
}
BENCHMARK(BM_UserSetter)->Unit(benchmark::kMicrosecond);

void BM_BareSha256OfTheRecord(benchmark::State& state) {
    Fixture f;
    std::string text = "Pq7xZ2aLm4Rt9sWq" + f.json;
    for (auto _ : state) benchmark::DoNotOptimize(Sha256Hex(std::string_view(text)));
}
BENCHMARK(BM_BareSha256OfTheRecord)->Unit(benchmark::kMicrosecond);

void BM_SerialiseOnly(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(WriteRecordJson(f.user->CurrentUser()));
}
BENCHMARK(BM_SerialiseOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

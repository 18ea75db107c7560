// SHA-256 of a 3 KB save, as hex: the digest the game signs its saves with.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/crypto/Sha256.h"

namespace tavrill {
namespace {

void BM_Sha256Hex3K(benchmark::State& state) {
    const std::string save(3 * 1024, 's');
    for (auto _ : state) benchmark::DoNotOptimize(Sha256Hex(save));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * save.size()));
}
BENCHMARK(BM_Sha256Hex3K);

}  // namespace
}  // namespace tavrill

BENCHMARK_MAIN();

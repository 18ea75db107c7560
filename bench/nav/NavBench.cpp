// Path queries on a flat arena of about 5,000 triangles, ours against a
// Detour navmesh of the same ground, and on a 5,000-triangle sphere.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/nav/DetourReference.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/nav/NavService.h"
#include "tests/engine/nav/NavTestMeshes.h"

namespace tavrill {
namespace {

// Pairs drawn per arena; the timed loops cycle through them, so iteration 2000 starts again at
// pair 0.
constexpr int kQueries = 2000;

struct Pair {
    glm::vec3 start, goal;
};

// 52 x 52 cells of 2 m with eight blocks to walk round: 4,804 triangles.
bool Block(int x, int z) {
    // Each row is first x, first z, width and depth in cells: {6, 6, 4, 10} blocks x 6 to 9 and z
    // 6 to 15. The eight cover 302 of the 2,704 cells, leaving 2,402 cells of two triangles.
    static const int blocks[][4] = {{6, 6, 4, 10},   {20, 4, 12, 3}, {38, 8, 3, 14},  {10, 26, 14, 3},
                                    {30, 24, 4, 12}, {4, 40, 10, 4}, {22, 38, 3, 10}, {40, 42, 6, 4}};
    for (const auto& b : blocks)
        if (x >= b[0] && x < b[0] + b[2] && z >= b[1] && z < b[1] + b[3]) return true;
    return false;
}

std::vector<Pair> RandomPairs(const NavGraph& graph, std::uint64_t seed) {
    // Reseeds the shared generator, so the same graph and seed give the same pairs on each run.
    Random::InitState(seed);
    std::vector<Pair> pairs;
    for (int i = 0; i < kQueries; ++i) {
        // The node is drawn first and then a point on it, so small triangles are picked as often
        // as large ones.
        glm::vec3 a = graph.RandomPointOnSurface(Random::Range(0, graph.NodeCount()));
        glm::vec3 b = graph.RandomPointOnSurface(Random::Range(0, graph.NodeCount()));
        pairs.push_back({a, b});
    }
    return pairs;
}

// The engine is declared before nav because members initialise in order and nav refers to the
// engine's own service.
struct Arena {
    Engine engine;
    NavService& nav = engine.Service<NavService>();
    int graph = -1;
    std::vector<Pair> pairs;

    explicit Arena(const NavTestMeshes::Mesh& mesh) {
        NavGraph built;
        if (!built.Build(mesh.Source()).Ok()) std::abort();
        // The graph moves into the service, so the pairs are drawn from the service's copy, found
        // by its id.
        graph = nav.AddGraph(std::move(built));
        pairs = RandomPairs(*nav.Graph(graph), 1234);
    }
    // The length comes back even for an incomplete path; callers that care must check path.Status.
    float Query(const Pair& pair, bool split, NavPath& path) {
        (void)nav.FindPath(NavQuery{pair.start, pair.goal, kAllNavGraphs, split}, path);
        return path.Length();
    }
};

// Built on the first call and shared by the benchmarks, which fetch it before their clocks start.
Arena& FlatArena() {
    static Arena arena(NavTestMeshes::FlatGrid(52, 52, 2.0f, Block));
    return arena;
}

DetourReference& FlatDetour() {
    // Held by a pointer that is never deleted, so no destructor runs for it at exit. It is built
    // from the graph's own vertices and triangles, which puts both sides on the same ground.
    static DetourReference* reference = [] {
        auto* r = new DetourReference();
        const NavGraph& graph = *FlatArena().nav.Graph(FlatArena().graph);
        std::vector<std::uint32_t> indices;
        for (const NavNode& node : graph.Nodes())
            indices.insert(indices.end(), node.Vertices.begin(), node.Vertices.end());
        if (!r->Build(graph.Vertices(), indices)) std::abort();
        return r;
    }();
    return *reference;
}

// Carry results between benchmarks and on to main; zero means not measured. A later run of the
// same benchmark overwrites the earlier value.
double g_detourSecondsPerQuery = 0.0;
double g_oursSecondsPerQuery = 0.0;
double g_lengthRatio = 0.0;

double SecondsPerQuery(const benchmark::State& state, std::chrono::steady_clock::duration spent) {
    // At least one iteration is assumed, to avoid dividing by zero.
    return std::chrono::duration<double>(spent).count() / std::max<double>(1.0, double(state.iterations()));
}

void FlatArena_Detour(benchmark::State& state) {
    DetourReference& detour = FlatDetour();
    const auto& pairs = FlatArena().pairs;
    std::size_t i = 0;
    auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Pair& pair = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(detour.Query(pair.start, pair.goal));
    }
    g_detourSecondsPerQuery = SecondsPerQuery(state, std::chrono::steady_clock::now() - began);
    state.counters["polygons"] = detour.PolygonCount();
}
// Registered ahead of the Tavrill run, which reads the Detour time for its ratio counter.
BENCHMARK(FlatArena_Detour);

void FlatArena_Tavrill(benchmark::State& state) {
    Arena& arena = FlatArena();
    NavPath path;
    std::size_t i = 0;
    auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Pair& pair = arena.pairs[i++ % arena.pairs.size()];
        benchmark::DoNotOptimize(arena.Query(pair, false, path));
    }
    g_oursSecondsPerQuery = SecondsPerQuery(state, std::chrono::steady_clock::now() - began);

    // Path lengths against the reference over every pair, outside the timing.
    DetourReference& detour = FlatDetour();
    double ratioSum = 0.0;
    int compared = 0;
    for (const Pair& pair : arena.pairs) {
        float theirs = detour.Query(pair.start, pair.goal);
        float ours = arena.Query(pair, false, path);
        // Leaves out failed reference queries, which return -1, and paths up to 1 m, where a tiny
        // difference would swing the ratio.
        if (theirs > 1.0f && path.Status == NavPathStatus::Complete) {
            ratioSum += ours / theirs;
            ++compared;
        }
    }
    long expanded = 0;
    for (const Pair& pair : arena.pairs) {
        arena.Query(pair, false, path);
        expanded += path.ExpandedNodes;
    }
    state.counters["expanded"] = double(expanded) / arena.pairs.size();
    g_lengthRatio = compared ? ratioSum / compared : 0.0;
    state.counters["triangles"] = arena.nav.Graph(arena.graph)->NodeCount();
    state.counters["length_vs_Detour"] = g_lengthRatio;
    // Stays unset when a filter has left the Detour benchmark out.
    if (g_detourSecondsPerQuery > 0.0)
        state.counters["time_vs_Detour"] = g_oursSecondsPerQuery / g_detourSecondsPerQuery;
}
BENCHMARK(FlatArena_Tavrill);

// Building the flat arena's graph: welding, links, regions and the node grid, as an arena load pays it.
void FlatArena_Build(benchmark::State& state) {
    // The mesh is made once outside the timing; each iteration pays for building a fresh graph and
    // destroying it.
    static const NavTestMeshes::Mesh mesh = NavTestMeshes::FlatGrid(52, 52, 2.0f, Block);
    for (auto _ : state) {
        NavGraph graph;
        benchmark::DoNotOptimize(graph.Build(mesh.Source()));
    }
}
BENCHMARK(FlatArena_Build)->Unit(benchmark::kMillisecond);

// Every query timed on its own, split at portals as a walker on the planet asks.
void SphereArena_Tavrill(benchmark::State& state) {
    static Arena arena(NavTestMeshes::Sphere(25.0f, 4));
    NavPath path;
    std::vector<double> micros;
    // Room for 1,048,576 samples, so that growing the vector rarely disturbs the run.
    micros.reserve(1 << 20);
    std::size_t i = 0;
    long incomplete = 0;
    for (auto _ : state) {
        const Pair& pair = arena.pairs[i++ % arena.pairs.size()];
        auto began = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(arena.Query(pair, true, path));
        // The sample ends before push_back, so the percentiles leave out bookkeeping that the
        // library's own mean includes.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
        incomplete += path.Status != NavPathStatus::Complete;
    }
    // Every pair lies on one closed surface: a path that is not complete is a
    // fault, and a quick partial answer must not pass for a fast query.
    state.counters["incomplete"] = static_cast<double>(incomplete);
    if (incomplete > 0) state.SkipWithError("a sphere path was not complete");
    std::sort(micros.begin(), micros.end());
    // Lengths against the great-circle arc between the same points (the mesh's
    // own shortest way is a little shorter, as its faces cut inside the sphere).
    long expanded = 0;
    double arcRatioSum = 0.0, arcRatioMax = 0.0;
    int compared = 0;
    for (const Pair& pair : arena.pairs) {
        float length = arena.Query(pair, true, path);
        expanded += path.ExpandedNodes;
        if (path.Status != NavPathStatus::Complete) continue;
        // Arc is radius times angle, with the sphere centred on the origin: at radius 25, points a
        // quarter turn apart are 25 * 1.571 = 39.3 apart. The clamp keeps a dot product rounded
        // past 1 from making acos return NaN.
        float arc = glm::length(pair.start) *
                    std::acos(std::clamp(glm::dot(glm::normalize(pair.start), glm::normalize(pair.goal)), -1.0f, 1.0f));
        // Nearly coincident points would divide by almost nothing and spoil the mean and the worst
        // case.
        if (arc > 1.0f) {
            arcRatioSum += length / arc;
            arcRatioMax = std::max(arcRatioMax, double(length / arc));
            ++compared;
        }
    }
    state.counters["length_vs_arc"] = compared ? arcRatioSum / compared : 0.0;
    state.counters["worst_vs_arc"] = arcRatioMax;
    state.counters["expanded"] = double(expanded) / arena.pairs.size();
    state.counters["triangles"] = arena.nav.Graph(arena.graph)->NodeCount();
    // Indexes into the sorted samples: of 1,000, entry 500 is the median and entry 990 the 99th
    // percentile.
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(SphereArena_Tavrill);

}  // namespace
}  // namespace tavrill

// Written out instead of BENCHMARK_MAIN so that the comparison can be printed once the benchmarks
// have finished.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    using namespace tavrill;
    // Needs both flat-arena timings, so a filtered run that skips either prints no summary.
    if (g_detourSecondsPerQuery > 0.0 && g_oursSecondsPerQuery > 0.0)
        std::printf(
            "flat arena: ours %.2f us, Detour %.2f us per query, time ratio %.2f (goal <= 1.5), "
            "mean length ratio %.3f (goal <= 1.05)\n",
            g_oursSecondsPerQuery * 1e6, g_detourSecondsPerQuery * 1e6, g_oursSecondsPerQuery / g_detourSecondsPerQuery,
            g_lengthRatio);
    return 0;
}

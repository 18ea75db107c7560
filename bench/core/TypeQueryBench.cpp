// Finding the components of one type in a scene of a few thousand: the
// engine's enabled list of that type against a walk of the whole hierarchy
// that asks every component with dynamic_cast (what a scene query cost
// before), and the hierarchy walk of GetComponentsInChildren, now by type
// ids. All run over the same scene in the same process; ratios are printed
// as walk / ours.
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/EnabledComponents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace tavrill;

namespace {

// A land of 40 groups of 25 props, each prop with a few components; one prop
// in 25 is a resource node (two kinds, found by their base type).
struct Prop : Component {};
struct Shade : Component {};
struct Sway : Component {};
struct ResourceNode : Component {
    int amount = 3;
};
struct TreeNode : ResourceNode {};
struct StoneNode : ResourceNode {};

constexpr int kGroups = 40;
constexpr int kPropsPerGroup = 25;

struct Land {
    Engine engine;
    std::size_t components = 0;
    Land() {
        GameObject* root = GameObject::Create("land");
        for (int g = 0; g < kGroups; ++g) {
            GameObject* group = GameObject::Create("group", &root->GetTransform());
            for (int p = 0; p < kPropsPerGroup; ++p) {
                GameObject* prop = GameObject::Create("prop", &group->GetTransform());
                prop->AddComponent<Prop>();
                prop->AddComponent<Shade>();
                prop->AddComponent<Sway>();
                components += 3;
                if (p == 0) {
                    if (g % 2 == 0)
                        prop->AddComponent<TreeNode>();
                    else
                        prop->AddComponent<StoneNode>();
                    ++components;
                }
            }
        }
    }
};

void WalkWithDynamicCast(const GameObject& object, std::vector<ResourceNode*>& out) {
    for (auto& c : object.Components())
        if (auto* node = dynamic_cast<ResourceNode*>(c.get())) out.push_back(node);
    for (Transform* child : object.GetTransform().Children()) WalkWithDynamicCast(*child->GetGameObject(), out);
}

int QueryOurs(const Scene& scene) {
    int total = 0;
    for (ResourceNode* node : EnabledComponents<ResourceNode>(scene)) total += node->amount;
    return total;
}

// GetComponentsInChildren: still a walk of the hierarchy, but by type ids.
int QueryByIdWalk(const Scene& scene) {
    std::vector<ResourceNode*> found;
    for (GameObject* root : scene.RootObjects()) root->GetComponentsInChildren(found);
    int total = 0;
    for (ResourceNode* node : found) total += node->amount;
    return total;
}

int QueryByWalk(const Scene& scene) {
    std::vector<ResourceNode*> found;
    for (GameObject* root : scene.RootObjects()) WalkWithDynamicCast(*root, found);
    int total = 0;
    for (ResourceNode* node : found) total += node->amount;
    return total;
}

template <class Query>
double SecondsPerQuery(Query query, const Scene& scene, int repeats) {
    const auto begin = std::chrono::steady_clock::now();
    int sink = 0;
    for (int i = 0; i < repeats; ++i) sink += query(scene);
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / repeats;
}

void BM_TypeQuery(benchmark::State& state) {
    Land land;
    const Scene& scene = *SceneManager::GetActiveScene();
    const int expected = kGroups * 3;
    if (QueryOurs(scene) != expected || QueryByWalk(scene) != expected || QueryByIdWalk(scene) != expected) {
        state.SkipWithError("the two queries do not find the same nodes");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(QueryOurs(scene));
    // The walk, timed in the same run over the same scene.
    const double ours = SecondsPerQuery(QueryOurs, scene, 2000);
    const double walk = SecondsPerQuery(QueryByWalk, scene, 2000);
    const double idWalk = SecondsPerQuery(QueryByIdWalk, scene, 2000);
    state.counters["components"] = static_cast<double>(land.components);
    state.counters["walk_us"] = walk * 1e6;
    state.counters["ours_us"] = ours * 1e6;
    state.counters["id_walk_us"] = idWalk * 1e6;
    state.counters["walk_over_ours"] = walk / ours;
    static bool printed = false;  // the benchmark body runs more than once
    if (!std::exchange(printed, true))
        std::printf(
            "type query over %zu components: dynamic_cast walk %.2f us, enabled list %.2f us (ratio %.1fx); "
            "GetComponentsInChildren by type id %.2f us (%.1fx faster than the dynamic_cast walk)\n",
            land.components, walk * 1e6, ours * 1e6, walk / ours, idWalk * 1e6, walk / idWalk);
}
BENCHMARK(BM_TypeQuery)->Unit(benchmark::kMicrosecond);

void BM_TypeQueryDynamicCastWalk(benchmark::State& state) {
    Land land;
    const Scene& scene = *SceneManager::GetActiveScene();
    for (auto _ : state) benchmark::DoNotOptimize(QueryByWalk(scene));
}
BENCHMARK(BM_TypeQueryDynamicCastWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

// A headless frame of a crowded test arena: N enemies of every kind the
// registry has a template for chase the hero on the navigation agent while 2N
// of its arrows fly, bouncing off the walls; physics and the renderer's CPU
// pass (what a window would submit) included. Nobody dies: the hero and the
// enemies are given health beyond reach, and every spent arrow is replaced
// before the next frame (the launch is not timed; the arrow joining and leaving
// the physics world is).
// Goal: under 1 ms per frame at 100 enemies on one core. The frame's parts
// are counters, in milliseconds per frame: path (queued searches at the frame
// start), fixed (the enemies' and arrows' physics-step code), physics (the
// Bullet step with its callbacks), update (think ticks, states, routines), late
// (animators, tweens, LateUpdate: the damage numbers' motion), render (the CPU
// pass) and end (objects destroyed, the frame's end); and counts per frame of
// think ticks, searches, arrows in flight at the frame's end and arrows
// launched to replace spent ones.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/InterfaceWiring.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/math/MathUtil.h"
#include "engine/nav/NavService.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Renderer.h"
#include "game/GameBoot.h"
#include "game/characters/PlayerController.h"
#include "game/combat/AttackDirect.h"
#include "game/combat/AttackHelper.h"
#include "game/enemies/BaseMobController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/Util.h"
#include "game/testbed/ArenaTestbed.h"
#include "game/ui/SceneSearch.h"
#include "game/world/ArenaGround.h"
#include "game/world/SpawnManager.h"

using namespace tavrill;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kBeyondReach = 1e9f;
constexpr int kFirst = -1000000000, kLast = 1000000000;
constexpr int kWarmUpFrames = 600;
constexpr double kWarmArrowShare = 0.8;

// Wall-clock marks set by systems at the edges of the frame's stages.
struct FrameParts {
    Clock::time_point mark;
    double path = 0, fixed = 0, physics = 0, update = 0, late = 0, render = 0, end = 0;
    static double Ms(Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    }
    // Adds the time since the last mark to `part` and marks now.
    void Lap(double& part) {
        const Clock::time_point now = Clock::now();
        part += Ms(mark, now);
        mark = now;
    }
};

void KeepAlive(BasePlayerController& character) {
    character.PlayerInfo.MaxHealth = kBeyondReach;
    character.PlayerInfo.Health = kBeyondReach;
}

int ArrowsInFlight() {
    int n = 0;
    for (AttackDirect* arrow : EnabledInScene<AttackDirect>())
        if (arrow->IsLaunched() && arrow->PlayerColor == CharacterType::Me) ++n;
    return n;
}

// Tops the hero's arrows up to `wanted`, each from its own place over the
// arena in its own direction (arrows launched together, or point-blank into
// the crowd round the hero, touch at once and end), every one bouncing off
// the walls.
// Returns how many it launched.
int LaunchArrows(PlayerController& hero, const ArenaTestbed& arena, int wanted, int& next) {
    GameObject* prefab = hero.PlayerInfo.Attacks.empty() ? nullptr : hero.PlayerInfo.Attacks[0].Get();
    if (!prefab || !arena.Ground) return 0;
    int launched = 0;
    const Transform& ground = arena.Ground->GetTransform();
    for (int i = ArrowsInFlight(); i < wanted; ++i) {
        const glm::vec3 local = arena.Placement(next++);
        const glm::vec3 at = ground.TransformPoint(local + glm::normalize(local) * 0.6f);
        const glm::vec3 up = glm::normalize(at);
        const glm::vec3 side = glm::normalize(glm::cross(up, glm::vec3(0.3f, 0.5f, 0.8f)));
        const float angle = Random::Range(0.0f, 6.2831853f);
        const glm::vec3 direction = std::cos(angle) * side + std::sin(angle) * glm::cross(up, side);
        GameObject* instance = ObjectPool::Current().Spawn(*prefab, at, Math::LookRotation(direction, up));
        if (auto* attack = instance->GetComponent<AttackDirect>())
            attack->InitAttack(&hero, Util::GetLayer(CharacterType::Me), direction, std::make_shared<RicochetList>(),
                               false, true, 50.0f);
        ++launched;
    }
    return launched;
}

}  // namespace

static void BM_ArenaFrame(benchmark::State& state) {
    const int mobs = static_cast<int>(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tavrill-arena-bench-" + std::to_string(::getpid()) + "-" + std::to_string(mobs));
    std::filesystem::remove_all(dir);
    Log::SetEnabled(false);
    Random::LockSeed(11);
    {
        Engine engine;
        engine.SetFrameTime(1.0 / 60.0);
        if (!GameBoot::Start(engine, {.dataDir = dir.string(), .headless = true})) {
            state.SkipWithError("the game could not boot (set TAVRILL_ASSETS)");
            return;
        }
        InterfaceWiring wiring(engine);
        SceneManager::LoadScene("StarterScene");
        ArenaTestbed::Arm({.Mobs = ArenaTestbed::KnownMobs(), .MobCount = mobs}, "testbed/ArenaCrowd");
        for (int i = 0; i < 600 && SceneManager::GetActiveScene()->Name() != "GameplayScene"; ++i)
            engine.RunFrame(1.0 / 60.0);
        engine.StepFrames(2);
        GameController* game = GameController::Instance.Get();
        SpawnManager* spawner = game ? game->SpawnManager() : nullptr;
        PlayerController* hero = spawner ? spawner->InstantiatedPlayer.Get() : nullptr;
        if (!hero || spawner->ActiveMobList.empty()) {
            state.SkipWithError("the arena has no hero or no enemies");
            ArenaTestbed::Disarm();
            return;
        }
        KeepAlive(*hero);
        for (auto& mob : spawner->ActiveMobList) KeepAlive(*mob);
        const int placed = static_cast<int>(spawner->ActiveMobList.size());
        auto* testbed = dynamic_cast<ArenaTestbed*>(game->LevelController()->CurrentEpisode.Get());
        int nextArrow = 0;
        engine.Step(2.0);  // the chase under way
        // The volley at full strength before the clock runs: most arrows
        // launched survive a step, as they do once the crowd has closed in on
        // the hero.
        const int wanted = 2 * mobs;
        for (int i = 0; i < kWarmUpFrames && ArrowsInFlight() < wanted * kWarmArrowShare; ++i) {
            LaunchArrows(*hero, *testbed, wanted, nextArrow);
            engine.RunFrame(Engine::kFixedDeltaTime);  // one physics step each
        }
        Renderer::Current().SetDrawEveryFrame(true);

        FrameParts parts;
        Clock::time_point frameStart, fixedEnd;
        std::vector<Engine::SystemId> marks = {
            engine.AddSystem(
                Stage::FrameStart, [&] { frameStart = Clock::now(); }, kFirst),
            engine.AddSystem(
                Stage::FrameStart,
                [&] {
                    fixedEnd = Clock::now();
                    parts.path += FrameParts::Ms(frameStart, fixedEnd);
                },
                kLast),
            engine.AddSystem(
                Stage::FixedStep,
                [&] {
                    parts.mark = Clock::now();
                    parts.fixed += FrameParts::Ms(fixedEnd, parts.mark);
                },
                kFirst),
            engine.AddSystem(
                Stage::FixedStep,
                [&] {
                    fixedEnd = Clock::now();
                    parts.physics += FrameParts::Ms(parts.mark, fixedEnd);
                },
                kLast),
            engine.AddSystem(
                Stage::Animation,
                [&] {
                    parts.mark = Clock::now();
                    parts.update += FrameParts::Ms(fixedEnd, parts.mark);
                },
                kFirst),
            engine.AddSystem(
                Stage::Render, [&] { parts.Lap(parts.late); }, kFirst),
            engine.AddSystem(
                Stage::Render, [&] { parts.Lap(parts.render); }, kLast),
            engine.AddSystem(
                Stage::FrameEnd, [&] { parts.Lap(parts.end); }, kLast),
        };
        NavService& nav = engine.Service<NavService>();
        const std::uint64_t searchesBefore = nav.SearchCount();
        long ticks = 0, arrows = 0, launches = 0;
        for (auto _ : state) {
            state.PauseTiming();
            KeepAlive(*hero);
            launches += LaunchArrows(*hero, *testbed, wanted, nextArrow);
            state.ResumeTiming();
            engine.RunFrame(1.0 / 60.0);
            state.PauseTiming();
            arrows += ArrowsInFlight();
            for (auto& mob : spawner->ActiveMobList)
                if (auto* m = dynamic_cast<BaseMobController*>(mob.Get()); m && m->LastTickTime() == engine.Now())
                    ++ticks;
            state.ResumeTiming();
        }
        for (Engine::SystemId id : marks) engine.RemoveSystem(id);
        const double frames = static_cast<double>(state.iterations());
        state.counters["enemies"] = placed;
        state.counters["arrows"] = static_cast<double>(arrows) / frames;
        state.counters["launches"] = static_cast<double>(launches) / frames;
        state.counters["ticks"] = static_cast<double>(ticks) / frames;
        state.counters["searches"] = static_cast<double>(nav.SearchCount() - searchesBefore) / frames;
        state.counters["path_ms"] = parts.path / frames;
        state.counters["fixed_ms"] = parts.fixed / frames;
        state.counters["physics_ms"] = parts.physics / frames;
        state.counters["update_ms"] = parts.update / frames;
        state.counters["late_ms"] = parts.late / frames;
        state.counters["render_ms"] = parts.render / frames;
        state.counters["end_ms"] = parts.end / frames;
        if (static_cast<int>(spawner->ActiveMobList.size()) < placed) state.SkipWithError("an enemy died");
        GameBoot::Stop(engine);
        ArenaTestbed::Disarm();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ArenaFrame)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

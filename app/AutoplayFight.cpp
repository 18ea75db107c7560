#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "app/Autoplay.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavService.h"
#include "game/characters/PlayerController.h"
#include "game/economy/Gold.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/progress/UserController.h"
#include "game/ui/SceneSearch.h"
#include "game/world/ArenaGround.h"
#include "game/world/BaseDungeon.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonGate.h"
#include "game/world/DungeonGateOutsideEventListener.h"
#include "game/world/DungeonGold.h"
#include "game/world/DungeonWave.h"
#include "game/world/Episode.h"
#include "game/world/SpawnManager.h"
#include "game/world/TeleportGateGold.h"

namespace tavrill {

namespace {

constexpr float kWaypointReach = 1.0f;  // metres: a corner of the way this near is passed
constexpr float kDoorwayReach = 2.0f;   // metres from the door where the hero heads straight through
constexpr float kRockClearance = 0.7f;  // metres kept between a corner of the way and a rock's edge

struct ArenaShape {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;  // metres along the floor
};

std::optional<ArenaShape> ShapeOf(const BaseDungeon& arena) {
    const auto* ground = arena.GetGameObject()->GetComponent<ArenaGround>();
    if (!ground) return std::nullopt;
    return ArenaShape{ground->GetTransform().TransformPoint(ground->FloorPoint(0.0f, 0.0f)),
                      ground->SphereRadius * glm::radians(ground->AngularSize)};
}

std::vector<const BasePlayerController*> Living(const SpawnManager& spawner) {
    std::vector<const BasePlayerController*> living;
    for (const ObjectRef<BasePlayerController>& mob : spawner.ActiveMobList)
        if (mob && !mob->IsDead) living.push_back(mob.Get());
    return living;
}

const DungeonGate* EndGateOf(const BaseDungeon* arena) {
    if (const auto* plain = dynamic_cast<const Dungeon*>(arena)) return plain->DungeonGateEnd.Get();
    if (const auto* waves = dynamic_cast<const DungeonWave*>(arena)) return waves->DungeonGateEnd.Get();
    return nullptr;
}

// The graph's corners may cut a rock's edge, where the hero's body sticks: a
// corner too near a rock is moved out from its centre.
glm::vec3 ClearOfRocks(const BaseDungeon& arena, glm::vec3 point) {
    const auto* ground = arena.GetGameObject()->GetComponent<ArenaGround>();
    if (!ground) return point;
    for (const ArenaObstacle& rock : ground->Obstacles) {
        const glm::vec3 centre = ground->GetTransform().TransformPoint(ground->FloorPoint(rock.Bearing, rock.Distance));
        const glm::vec3 up = glm::normalize(centre);
        glm::vec3 out = point - centre;
        out -= up * glm::dot(out, up);
        const float keep = rock.Radius + kRockClearance;
        if (const float length = glm::length(out); length > 1e-3f && length < keep)
            point += out * (keep / length - 1.0f);
    }
    return point;
}

}  // namespace

// The next corner of the way over the arena's walkable graph, so the hero
// walks round the rocks; the goal itself when the arena has no graph or way.
glm::vec3 Autoplay::WaypointToward(const BaseDungeon* arena, const glm::vec3& from, const glm::vec3& goal) const {
    NavService* nav = _engine.FindService<NavService>();
    if (!nav || !arena || arena->NavMeshGraph < 0) return goal;
    NavQuery query;
    query.Start = from;
    query.Goal = goal;
    query.GraphMask = 1u << arena->NavMeshGraph;
    query.SplitAtPortals = true;
    NavPath path;
    if (nav->FindPath(query, path) == NavPathStatus::Failed) return goal;
    for (const glm::vec3& point : path.Points)
        if (glm::distance(point, from) > kWaypointReach) return ClearOfRocks(*arena, point);
    return goal;
}

std::optional<glm::vec3> Autoplay::ArenaMiddle(const BaseDungeon& arena) {
    if (std::optional<ArenaShape> shape = ShapeOf(arena)) return shape->centre;
    return std::nullopt;
}

namespace {

// The arena in words, for the report.
std::string WhereIn(const BaseDungeon* arena) {
    if (!arena) return "the level";
    if (const auto* gold = dynamic_cast<const DungeonGold*>(arena))
        return "gold dungeon wave " + std::to_string(gold->CurrentWaveIndex + 1);
    return "arena " + std::to_string(arena->DungeonNo) + " of dungeon " + std::to_string(arena->DungeonEpisodeNo);
}

bool OnSomeFloor(const glm::vec3& point) {
    for (ArenaGround* ground : EnabledInScene<ArenaGround>()) {
        const auto* arena = ground->GetGameObject()->GetComponent<BaseDungeon>();
        const std::optional<ArenaShape> shape = arena ? ShapeOf(*arena) : std::nullopt;
        if (shape && glm::distance(point, shape->centre) < shape->radius) return true;
    }
    return false;
}

}  // namespace

std::string Autoplay::WhereNow() const {
    GameController* game = GameController::Instance.Get();
    LevelController* levels = game ? game->LevelController() : nullptr;
    BaseEpisode* level = levels ? levels->CurrentEpisode.Get() : nullptr;
    if (!level) return "no level";
    if (level->EpisodeType == EpisodeType::Dungeon) {
        const BaseDungeon* arena = CurrentArenaOf(*level);
        if (!arena) return "the level";
        return "arena " + std::to_string(arena->DungeonNo) + " of dungeon " +
               UserController::FinishedDungeonId(level->EpisodeNo, arena->DungeonEpisodeNo);
    }
    const Episode* planet = CurrentPlanet();
    if (!planet) return "level " + std::to_string(level->EpisodeNo);
    for (const ObjectRef<TeleportGateGold>& gate : planet->GoldTeleportGates)
        if (gate && gate->DungeonGold && gate->DungeonGold->IsStarted()) return WhereIn(gate->DungeonGold.Get());
    return "planet " + std::to_string(planet->EpisodeNo);
}

Autoplay::Plan Autoplay::FightPlan(const PlayerController& hero, const SpawnManager& spawner,
                                   const BaseDungeon* arena) {
    const std::vector<const BasePlayerController*> enemies = Living(spawner);
    const glm::vec3 at = hero.GetTransform().Position();
    const double now = _engine.Now();
    if (static_cast<int>(enemies.size()) != _enemiesSeen)
        _enemiesSeen = static_cast<int>(enemies.size()), _enemyFellAt = now;
    if (enemies.empty()) {
        if (std::optional<Plan> way = WayOnPlan(hero, spawner, arena)) return *way;
        return Idle(Activity::Waiting, "the way on to open");
    }
    const BasePlayerController* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const BasePlayerController* mob : enemies)
        if (const float d = glm::distance(at, mob->GetTransform().Position()); d < nearestDistance)
            nearestDistance = d, nearest = mob;
    if (hero.CurrentStateType() == StateType::Attack) _lastShotAt = now;
    // Shooting on without a kill: a rock or the wall is in the way, so the hero moves in.
    const bool stalled = IsFightStalled();
    const std::string count = std::to_string(enemies.size()) + " enemies left in " + WhereIn(arena);
    const double inMove = now - _fightMoveSince;
    auto change = [&](FightMove move) {
        if (_fightMove != move) _fightMove = move, _fightMoveSince = now;
    };
    // The hero stands its ground: every step away is a volley not shot, and the
    // enemies that chase it bump into it again anyway.
    switch (_fightMove) {
        case FightMove::CloseIn:
            if (inMove > kCloseInSeconds || (nearestDistance < kCloseEnough && !stalled)) change(FightMove::Stand);
            break;
        case FightMove::Stand:
            if (now - std::max(_lastShotAt, _fightMoveSince) > kIdleShootingSeconds ||
                (stalled && inMove > kStandSeconds))
                change(FightMove::CloseIn);
            break;
    }
    if (_fightMove == FightMove::CloseIn)
        return Toward(Activity::Closing, WaypointToward(arena, at, nearest->GetTransform().Position()), count);
    return Idle(Activity::Fighting, count);
}

bool Autoplay::IsFightStalled() const {
    return _enemiesSeen > 0 && _engine.Now() - _enemyFellAt > kStalledFightSeconds;
}

// The arena is clear: gold left lying first, then through the opened end gate
// into the trigger on its far side, which starts the next arena.
std::optional<Autoplay::Plan> Autoplay::WayOnPlan(const PlayerController& hero, const SpawnManager& spawner,
                                                  const BaseDungeon* arena) const {
    const glm::vec3 at = hero.GetTransform().Position();
    const Gold* nearestGold = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const ObjectRef<Gold>& gold : spawner.GoldList)
        if (gold && gold->GetGameObject()->ActiveInHierarchy())
            if (const float d = glm::distance(at, gold->GetTransform().Position()); d < best)
                best = d, nearestGold = gold.Get();
    if (nearestGold)
        return Toward(Activity::CollectingGold, WaypointToward(arena, at, nearestGold->GetTransform().Position()),
                      std::to_string(spawner.GoldList.size()) + " gold pieces");
    const DungeonGate* gate = EndGateOf(arena);
    if (!gate || !gate->GateIsOpen || !gate->OutsideEventListener) return std::nullopt;
    // Round the rocks to the door, then past it only when an arena lies beyond; else into the opening.
    const glm::vec3 door = gate->GetTransform().Position();
    const glm::vec3 beyond = gate->OutsideEventListener->GetTransform().Position();
    const glm::vec3 point = glm::distance(at, door) > kDoorwayReach ? WaypointToward(arena, at, door)
                            : OnSomeFloor(beyond)                   ? beyond
                                                                    : door;
    return Toward(Activity::Advancing, point, "through " + gate->GetGameObject()->Name());
}

}  // namespace tavrill

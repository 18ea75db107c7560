#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "engine/core/GameObject.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/world/DungeonGold.h"
#include "game/world/Episode.h"
#include "game/world/Land.h"
#include "game/world/SpawnManager.h"
#include "game/world/TeleportGateGold.h"

namespace tavrill {

namespace {

constexpr float kGateApproach = 2.2f;  // metres before the gate where the walk through starts
constexpr float kGateBeyond = 2.5f;    // metres past the gate where the walk through ends
constexpr float kOnAxis = 0.6f;        // metres off the gate's axis that still count as lined up

glm::vec3 ForwardOf(const TeleportGateGold& gate) { return gate.GetTransform().Rotation() * glm::vec3(0, 0, 1); }

// Standing on an open land (a gate on a land still locked stands beyond the sea).
bool IsReachable(const TeleportGateGold& gate) {
    if (!gate.GetGameObject()->ActiveInHierarchy() || !gate.DungeonGold) return false;
    const Land* land = gate.GetGameObject()->GetComponentInParent<Land>();
    return !land || land->IsUnlocked;
}

int StoredWave(const DungeonGold& dungeon, int episodeNo) {
    ControllerManager* registry = ControllerManager::Instance.Get();
    const UserController* user = registry ? registry->UserController.Get() : nullptr;
    return user ? user->GetDungeonGoldWaveIndex(episodeNo, dungeon.DungeonNo) : 0;
}

}  // namespace

// The walk through a gold gate: first to a point on its axis on the side the
// hero comes from, then straight across the trigger to the other side.
Autoplay::Plan Autoplay::ThroughGoldGate(const PlayerController& hero, const TeleportGateGold& gate, bool entering,
                                         std::string detail) {
    const glm::vec3 centre = gate.GetTransform().Position();
    const glm::vec3 forward = ForwardOf(gate);
    const float way = entering ? 1.0f : -1.0f;  // entering crosses to the front, leaving to the back
    const glm::vec3 start = centre - forward * (kGateApproach * way);
    const glm::vec3 end = centre + forward * (kGateBeyond * way);
    const glm::vec3 offset = hero.GetTransform().Position() - centre;
    const float along = glm::dot(offset, forward) * way;  // negative: still on the starting side
    const float across = glm::length(offset - forward * glm::dot(offset, forward));
    const bool linedUp = along < 0.0f && (across < kOnAxis || glm::distance(hero.GetTransform().Position(), start) <
                                                                  kArrivedDistance * 2.0f);
    const bool crossing = linedUp || (along >= 0.0f && across < kOnAxis && along < kGateBeyond);
    Plan plan = Toward(Activity::GoldDungeon, crossing ? end : start, std::move(detail));
    plan.straight = crossing;
    return plan;
}

// On the planet: the gold gate is walked into until this planet's gold
// dungeon has seen kGoldWaves waves, and again after a defeat to earn gold.
std::optional<Autoplay::Plan> Autoplay::GoldGatePlan(const PlayerController& hero, const Episode& planet,
                                                     bool training) const {
    if (_engine.Now() < _goldRestUntil) return std::nullopt;
    for (const ObjectRef<TeleportGateGold>& gate : planet.GoldTeleportGates) {
        if (!gate || !IsReachable(*gate) || IsAvoided(gate->GetTransform().Position())) continue;
        const bool due = training || StoredWave(*gate->DungeonGold, planet.EpisodeNo) < kGoldWaves;
        if (!due) continue;
        return ThroughGoldGate(hero, *gate, true, "into the gold dungeon at " + gate->GetGameObject()->Name());
    }
    return std::nullopt;
}

// Inside a gold dungeon: the waves are fought; after kGoldWaves waves of this
// visit, or once the hero is badly hurt, it walks back out through the gate.
Autoplay::Plan Autoplay::GoldDungeonPlan(const PlayerController& hero, const SpawnManager& spawner,
                                         const Episode& planet) {
    const TeleportGateGold* gate = nullptr;
    for (const ObjectRef<TeleportGateGold>& candidate : planet.GoldTeleportGates)
        if (candidate && candidate->GetGameObject()->ActiveInHierarchy() && candidate->DungeonGold &&
            candidate->DungeonGold->IsStarted())
            gate = candidate.Get();
    if (!gate) return Idle(Activity::Waiting, "the gold dungeon to open");
    const DungeonGold& dungeon = *gate->DungeonGold;
    const std::string wave = "gold dungeon wave " + std::to_string(dungeon.CurrentWaveIndex + 1);
    const bool hurt = hero.PlayerInfo.Health < hero.PlayerInfo.MaxHealth * kLeaveHealthShare;
    Plan fight = FightPlan(hero, spawner, &dungeon);
    const bool cleared = fight.activity == Activity::Waiting;  // no enemy and no gold left lying
    // An enemy the arrows cannot reach (stuck behind the wall) would hold the wave forever.
    const bool stalled = IsFightStalled();
    if (hurt || stalled || (dungeon.SessionWaveIndex > kGoldWaves && cleared)) _leavingGold = true;
    if (_leavingGold) {
        _goldRestUntil = _engine.Now() + kGoldRestSeconds;
        Plan out = ThroughGoldGate(hero, *gate, false,
                                   (hurt      ? "hurt, out of the "
                                    : stalled ? "no enemy falls, out of the "
                                              : "out of the ") +
                                       wave);
        if (out.straight) return out;
        out.point = WaypointToward(&dungeon, hero.GetTransform().Position(), out.point);
        // Pinned against the wall beside the door, the way's next corner is given up
        // on: from the middle of the floor the way to the door is clear.
        if (std::optional<glm::vec3> middle = ArenaMiddle(dungeon); middle && IsAvoided(out.point)) {
            out.point = *middle;
            out.detail += ", by the middle of the floor";
        }
        return out;
    }
    if (cleared) fight.detail = "the next wave of the gold dungeon";
    return fight;
}

}  // namespace tavrill

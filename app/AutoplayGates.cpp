/*
 * Picks the teleport gate the hero should walk into and keeps its stick clear of the gates it
 * merely passes. Both gate plans scan the enabled gates in the scene, drop those on locked land or
 * on the avoided list, and return a walk toward the chosen one, or nothing. Dungeon progress comes
 * from the user controller. Bending the stick is a separate step that needs no plan, only the
 * target point, by which it recognises the gate being aimed for.
 */
#include <limits>

#include <glm/geometric.hpp>

#include "app/Autoplay.h"
#include "engine/core/GameObject.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"
#include "game/ui/SceneSearch.h"
#include "game/world/Land.h"
#include "game/world/TeleportGate.h"
#include "game/world/TeleportGateGold.h"

namespace tavrill {

namespace {

// Active and standing on an open land (a gate on a land still locked stands beyond the sea).
bool IsReachable(const TeleportGate& gate) {
    if (!gate.GetGameObject()->ActiveInHierarchy()) return false;
    const Land* land = gate.GetGameObject()->GetComponentInParent<Land>();
    // A gate with no land above it in the hierarchy counts as reachable.
    return !land || land->IsUnlocked;
}

}  // namespace

std::optional<Autoplay::Plan> Autoplay::GatePlan(const PlayerController& hero, bool onlyUnfinished) const {
    ControllerManager* registry = ControllerManager::Instance.Get();
    const UserController* user = registry ? registry->UserController.Get() : nullptr;
    const glm::vec3 at = hero.GetTransform().Position();
    const TeleportGate* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (TeleportGate* gate : EnabledInScene<TeleportGate>()) {
        if (gate->TeleportGateType != TeleportGateType::DungeonEpisode || !IsReachable(*gate)) continue;
        // Without a user controller no dungeon counts as finished, so every dungeon gate stays a
        // candidate even when only unfinished ones are wanted.
        const bool finished = user && user->UserFinishedThisDungeonBefore(gate->EpisodeNo, gate->DungeonEpisodeNo);
        const glm::vec3 point = gate->GetTransform().Position();
        if ((onlyUnfinished && finished) || IsAvoided(point)) continue;
        if (const float d = glm::distance(at, point); d < bestDistance) bestDistance = d, best = gate;
    }
    if (!best) return std::nullopt;
    return Toward(Activity::Teleporting, best->GetTransform().Position(),
                  "dungeon " + UserController::FinishedDungeonId(best->EpisodeNo, best->DungeonEpisodeNo) + " at " +
                      best->GetGameObject()->Name());
}

glm::vec2 Autoplay::AroundGates(const PlayerController& hero, glm::vec2 stick, const glm::vec3& target) {
    // A stick at rest stays at rest, so a hero that has arrived isn't pushed off by a nearby gate.
    if (glm::length(stick) < 1e-4f) return stick;
    const Transform& body = hero.GetTransform();
    auto bend = [&](const glm::vec3& gatePoint, float clearance) {
        const glm::vec3 local = body.InverseTransformDirection(gatePoint - body.Position());
        const glm::vec2 toGate(local.x, local.z);
        const float distance = glm::length(toGate);
        // Measured in full, not flat: a gate on a land still hidden sits shrunk at the
        // planet's centre, straight below the hero, which flattened looks close.
        if (glm::length(local) > clearance || distance < 1e-4f || glm::distance(gatePoint, target) < 0.01f) return;
        const glm::vec2 inward = toGate / distance;
        const float toward = glm::dot(stick, inward);
        // Moving away from the gate or exactly sideways needs no bending.
        if (toward <= 0.0f) return;
        // Slide along the ring round the gate, leaning a little outward.
        glm::vec2 slide = stick - toward * inward - 0.3f * inward;
        if (glm::length(slide) < 1e-3f) slide = glm::vec2(-inward.y, inward.x);
        stick = glm::normalize(slide);
    };
    // The bends run in sequence, each on the stick the previous gate left, so the last gate in
    // range has the final say.
    for (TeleportGate* gate : EnabledInScene<TeleportGate>())
        if (gate->GetGameObject()->ActiveInHierarchy()) bend(gate->GetTransform().Position(), kGateClearance);
    for (TeleportGateGold* gate : EnabledInScene<TeleportGateGold>())
        if (gate->GetGameObject()->ActiveInHierarchy()) bend(gate->GetTransform().Position(), kGoldGateClearance);
    return stick;
}

std::optional<Autoplay::Plan> Autoplay::PlanetGatePlan() const {
    ControllerManager* registry = ControllerManager::Instance.Get();
    const UserController* user = registry ? registry->UserController.Get() : nullptr;
    if (!user) return std::nullopt;
    const TeleportGate* planetGate = nullptr;
    for (TeleportGate* gate : EnabledInScene<TeleportGate>()) {
        if (gate->TeleportGateType == TeleportGateType::DungeonEpisode) {
            // One unfinished dungeon rules out leaving, even if its gate is on locked land or
            // being avoided, so this test comes before those checks.
            if (!user->UserFinishedThisDungeonBefore(gate->EpisodeNo, gate->DungeonEpisodeNo)) return std::nullopt;
        } else if (IsReachable(*gate) && !IsAvoided(gate->GetTransform().Position())) {
            planetGate = gate;
        }
    }
    if (!planetGate) return std::nullopt;
    return Toward(Activity::Teleporting, planetGate->GetTransform().Position(),
                  "planet " + std::to_string(planetGate->EpisodeNo) + " at " + planetGate->GetGameObject()->Name());
}

}  // namespace tavrill

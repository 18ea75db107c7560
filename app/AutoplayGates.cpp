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

namespace tavrill {

std::optional<Autoplay::Plan> Autoplay::GatePlan(const PlayerController& hero, bool onlyUnfinished) const {
    ControllerManager* registry = ControllerManager::Instance.Get();
    const UserController* user = registry ? registry->UserController.Get() : nullptr;
    const glm::vec3 at = hero.GetTransform().Position();
    const TeleportGate* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (TeleportGate* gate : EnabledInScene<TeleportGate>()) {
        if (gate->TeleportGateType != TeleportGateType::DungeonEpisode || !gate->GetGameObject()->ActiveInHierarchy())
            continue;
        // A gate on a land still locked stands beyond the sea.
        if (const Land* land = gate->GetGameObject()->GetComponentInParent<Land>(); land && !land->IsUnlocked) continue;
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

}  // namespace tavrill

/*
 * Sets up the state that level kinds share when they awake: the starting gold, the episode type
 * and the size gap between ground and sea colliders.
 */
#include "game/world/BaseEpisode.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"

namespace tavrill {

namespace {
// The world-space size of a sphere collider's bounding box.
glm::vec3 BoundsSize(const SphereCollider* collider) {
    if (!collider) return glm::vec3(0.0f);
    // Diameter per axis: radius 10 at a scale of 2 gives 40.
    return 2.0f * collider->Radius() * collider->GetTransform().LossyScale();
}
}  // namespace

void BaseEpisode::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
    StartGold = _userController ? _userController->GetGold() : 0;
    // A virtual call, so a derived level decides its own type here.
    EpisodeType = SetEpisodeType();
    ColliderDifference = BoundsSize(EpisodeCollider.Get()) - BoundsSize(SeaCollider.Get());
}

}  // namespace tavrill

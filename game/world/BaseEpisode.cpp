#include "game/world/BaseEpisode.h"

#include "game/flow/ControllerManager.h"
#include "game/progress/UserController.h"

namespace tavrill {

void BaseEpisode::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
    StartGold = _userController ? _userController->GetGold() : 0;
    EpisodeType = SetEpisodeType();
}

}  // namespace tavrill

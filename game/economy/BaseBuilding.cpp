/*
 * Ties a building to the level's life cycle: Awake subscribes to state and resource events, the
 * Loaded state enables the building and calls Init, and a win or loss hides and disables it.
 * Derived classes supply the mesh, panel and offer behaviour through virtual calls.
 */
#include "game/economy/BaseBuilding.h"

#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/world/SpawnManager.h"

namespace tavrill {

void BaseBuilding::Awake() {
    // Runs before the controller references are set, so an override of UpdateMesh cannot rely on
    // them.
    UpdateMesh();
    if (ControllerManager* registry = ControllerManager::Instance.Get()) {
        _userController = registry->UserController;
        _advertisementController = registry->AdvertisementController;
    }
    _stateChanged =
        GameController::StateChanged.Subscribe([this](GameState s, int level) { OnStateChanged(s, level); });
    _resourceChanged = PlayerController::ResourceChanged.Subscribe([this] { OnResourceChangedEvent(); });
}

void BaseBuilding::OnDestroy() {
    _stateChanged.Reset();
    _resourceChanged.Reset();
}

void BaseBuilding::OnStateChanged(GameState state, int) {
    if (state == GameState::Loaded) {
        _isEnabled = true;
        Init();
    } else if (state == GameState::Win || state == GameState::Fail) {
        // Hide must come before the flag is cleared, because BuildingConversion::Hide does nothing
        // once the building is disabled.
        Hide();
        _isEnabled = false;
    }
}

void BaseBuilding::Init() {
    if (GameController* game = GameController::Instance.Get()) {
        if (game->SpawnManager()) _playerController = game->SpawnManager()->InstantiatedPlayer;
        _cameraController = game->CameraController();
    }
}

}  // namespace tavrill

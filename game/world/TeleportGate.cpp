/*
 * Times a stay inside the gate's trigger and asks for another level once it exceeds WaitTime.
 * Entering restarts the clock and re-arms the gate, and the stay callbacks check both, so one
 * entry leads to at most one load. Separately, the key canvas is kept turned to the camera.
 */
#include "game/world/TeleportGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/characters/CameraController.h"
#include "game/flow/ControllerManager.h"
#include "game/flow/GameController.h"
#include "game/progress/UserController.h"
#include "game/ui/FaceCamera.h"

namespace tavrill {

void TeleportGate::Awake() {
    if (ControllerManager* registry = ControllerManager::Instance.Get()) _userController = registry->UserController;
    FindCamera();
    _keyImageTransform = KeyImage;
    if (TeleportGateRay) TeleportGateRay->SetActive(true);
    if (KeyImage) KeyImage->SetActive(false);
}

void TeleportGate::FindCamera() {
    if (GameController* game = GameController::Instance.Get()) _cameraController = game->CameraController();
    if (_cameraController) _lookAtTransform = _cameraController->GetGameObject();
}

void TeleportGate::LateUpdate() {
    // The camera may not have been there during Awake, so the lookup is repeated until it
    // succeeds.
    if (!_lookAtTransform) FindCamera();
    GameObject* camera = _lookAtTransform.Get();
    if (KeyImageCanvas && camera) FaceCamera(KeyImageCanvas->GetTransform(), camera->GetTransform());
}

void TeleportGate::OnTriggerEnter(Collider&) {
    _triggerEnterTime = Time::Now();
    _teleportCalled = false;
}

void TeleportGate::OnTriggerStay(Collider&) {
    // With WaitTime 0.3 and entry at 10.0, a callback at 10.2 returns here and one at 10.35 goes
    // on.
    if (_teleportCalled || Time::Now() - _triggerEnterTime <= WaitTime) return;
    // Set before loading, so later callbacks of the same visit stop at the check above.
    _teleportCalled = true;
    GameController* game = GameController::Instance.Get();
    if (!game) return;
    if (TeleportGateType == TeleportGateType::Episode) {
        // The way on to the next planet: the hero starts there at its spawn point.
        if (_userController) _userController->SetLastLandPosition(glm::vec3(0.0f));
        game->LoadLevel(false, EpisodeNo, 1, glm::vec3(0.0f));
        return;
    }
    // Without a LandPosition the gate's own position serves as the way back.
    const glm::vec3 back = LandPosition ? LandPosition->GetTransform().Position() : GetTransform().Position();
    game->LoadLevel(true, EpisodeNo, DungeonEpisodeNo, back);
}

}  // namespace tavrill

/*
 * Switches between the lands and a gold dungeon according to the side on which the hero leaves the
 * gate's trigger. OnTriggerExit picks out the hero, SideOf gives a signed distance, and HeroLeft
 * turns its sign into the two static events, the gate's picture and a call on the dungeon. No
 * inside or outside state is kept, so leaving twice on the same side raises the same events again.
 */
#include "game/world/TeleportGateGold.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CameraController.h"
#include "game/characters/PlayerController.h"
#include "game/flow/GameController.h"
#include "game/world/DungeonGold.h"

namespace tavrill {

void TeleportGateGold::Awake() {
    if (GameController* game = GameController::Instance.Get()) _cameraController = game->CameraController();
    _lookAtTransform = GoldImageCanvas;
    _teleportImageTransform = TeleportImage;
    ShowPicture(false);
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    // Inactive and at zero scale, the gate stays out of sight until other code activates and
    // enlarges it.
    GetGameObject()->SetActive(false);
}

void TeleportGateGold::LateUpdate() {
    if (!_lookAtTransform || !_cameraController) return;
    Transform& canvas = _lookAtTransform->GetTransform();
    const Transform& camera = _cameraController->GetTransform();
    const glm::vec3 toCamera = Math::NormalizedOrZero(camera.Position() - canvas.Position());
    // A camera exactly at the canvas gives no direction to face, so the previous rotation stays.
    if (toCamera == glm::vec3(0.0f)) return;
    // The camera's own up vector keeps the picture upright on screen wherever the gate stands on
    // the planet.
    canvas.SetRotation(Math::LookRotation(toCamera, camera.Rotation() * glm::vec3(0.0f, 1.0f, 0.0f)));
}

void TeleportGateGold::ShowPicture(bool home) {
    if (GoldSprite) GoldSprite->SetActive(!home);
    if (HomeSprite) HomeSprite->SetActive(home);
}

float TeleportGateGold::SideOf(const glm::vec3& heroPosition) const {
    const glm::vec3 forward = GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // For an unrotated gate at the origin, a hero at (0, 0, 2) gives 2 and one at (1, 0, -0.5)
    // gives -0.5; sideways offset does not count.
    return glm::dot(forward, heroPosition - GetTransform().Position());
}

void TeleportGateGold::OnTriggerExit(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    // The collider can belong to a child object, so the rigid body's owner is preferred when
    // looking for the hero.
    GameObject* owner = body ? body->GetGameObject() : other.GetGameObject();
    if (!owner->GetComponent<PlayerController>()) return;
    HeroLeft(owner->GetTransform().Position());
}

void TeleportGateGold::HeroLeft(const glm::vec3& heroPosition) {
    const float d = SideOf(heroPosition);
    tavrill::DungeonGold* dungeon = DungeonGold.Get();
    // A distance of exactly zero matches neither branch and leaves everything as it was.
    if (d > 0.0f) {
        ShowDungeon.Raise(dungeon, true);
        ShowLands.Raise(dungeon, false);
        ShowPicture(true);
        if (dungeon) dungeon->ShowDungeon();
    } else if (d < 0.0f) {
        ShowDungeon.Raise(dungeon, false);
        ShowLands.Raise(dungeon, true);
        ShowPicture(false);
        if (dungeon) dungeon->HideDungeon();
    }
}

}  // namespace tavrill

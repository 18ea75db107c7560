/*
 * Raises its event when a collider belonging to the player enters the trigger.
 */
#include "game/world/DungeonGateOutsideEventListener.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/PlayerController.h"

namespace tavrill {

void DungeonGateOutsideEventListener::OnTriggerEnter(Collider& other) {
    Rigidbody* body = other.AttachedRigidbody();
    // A collider on a child object is traced to its rigidbody's object; without a body its own
    // object is searched.
    GameObject* owner = body ? body->GetGameObject() : other.GetGameObject();
    if (owner->GetComponent<PlayerController>()) PlayerOutsideTriggered.Raise();
}

}  // namespace tavrill

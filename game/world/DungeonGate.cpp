/*
 * Opens and closes a gate by switching its blocking collider and playing an animation or, without
 * an animator, sliding the door. It also forwards the outer trigger's signal as DungeonGateEvent.
 */
#include "game/world/DungeonGate.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "game/world/DungeonGateOutsideEventListener.h"

namespace tavrill {

void DungeonGate::Awake() {
    // Must be read before the door first moves, as both end positions derive from it.
    if (BoxCollider) _doorClosed = BoxCollider->GetTransform().LocalPosition();
    if (OutsideEventListener)
        _outside = OutsideEventListener->PlayerOutsideTriggered.Subscribe([this] { DungeonGateEvent.Raise(); });
}

void DungeonGate::OnDestroy() { _outside.Reset(); }

void DungeonGate::OpenGate() {
    if (!GateIsOpen) {
        if (Animator)
            Animator->Play("OpenState");
        else
            MoveDoor(true);
    }
    if (ParticleSystem) ParticleSystem->Play();
    GateIsOpen = true;
    // The way is free at once, while the door may still be sinking.
    if (BoxCollider) BoxCollider->SetEnabled(false);
}

void DungeonGate::CloseGate() {
    if (GateIsOpen) {
        if (Animator)
            Animator->Play("CloseState");
        else
            MoveDoor(false);
    }
    if (ParticleSystem) ParticleSystem->Stop();
    GateIsOpen = false;
    if (BoxCollider) BoxCollider->SetEnabled(true);
}

void DungeonGate::MoveDoor(bool open) {
    if (!BoxCollider || DoorTravel <= 0.0f) return;
    GameObject* door = BoxCollider->GetGameObject();
    // Stops a move still under way, so opening and closing do not pull the door two ways.
    Tween::Kill(door);
    // With DoorTravel 2, a door closed at height 1.5 opens to -0.5.
    const glm::vec3 end = open ? _doorClosed - glm::vec3(0.0f, DoorTravel, 0.0f) : _doorClosed;
    Tween::LocalMove(door->GetTransform(), end, DoorSeconds)
        .SetEase(open ? Ease::InQuad : Ease::OutBack)
        .SetTarget(door);
}

}  // namespace tavrill

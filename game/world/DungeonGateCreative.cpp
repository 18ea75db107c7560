/*
 * Keeps the gate's closed flag, its collider and its animation in step. Opening switches the
 * collider off, closing switches it on, and the optional outside trigger's signal is passed on as
 * the gate's own event.
 */
#include "game/world/DungeonGateCreative.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/DungeonGateOutsideEventListener.h"

namespace tavrill {

void DungeonGateCreative::Awake() {
    OpenWithoutAnimation();
    if (OutsideEventListener)
        _outside = OutsideEventListener->PlayerOutsideTriggered.Subscribe(
            [this] { DungeonPlayerOutsideEventTriggered.Raise(); });
}

void DungeonGateCreative::OnDestroy() { _outside.Reset(); }

void DungeonGateCreative::OpenWithoutAnimation() {
    IsGateClosed = false;
    if (BoxCollider) BoxCollider->SetEnabled(false);
}

void DungeonGateCreative::OpenGate() {
    OpenWithoutAnimation();
    if (Animator) Animator->Play("OpenState");
}

void DungeonGateCreative::CloseGate() {
    IsGateClosed = true;
    if (BoxCollider) BoxCollider->SetEnabled(true);
    if (Animator) Animator->Play("CloseState");
}

void DungeonGateCreative::ResetGate() {
    // The flag is read before OpenWithoutAnimation clears it; the other way round a closed gate
    // would not play OpenState.
    if (IsGateClosed && Animator) Animator->Play("OpenState");
    OpenWithoutAnimation();
}

}  // namespace tavrill

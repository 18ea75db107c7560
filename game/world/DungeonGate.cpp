#include "game/world/DungeonGate.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleBurst.h"
#include "game/world/DungeonGateOutsideEventListener.h"

namespace tavrill {

void DungeonGate::Awake() {
    if (OutsideEventListener)
        _outside = OutsideEventListener->PlayerOutsideTriggered.Subscribe([this] { DungeonGateEvent.Raise(); });
}

void DungeonGate::OnDestroy() { _outside.Reset(); }

void DungeonGate::OpenGate() {
    if (!GateIsOpen && Animator) Animator->Play("OpenState");
    if (ParticleSystem) ParticleSystem->Play();
    GateIsOpen = true;
    if (BoxCollider) BoxCollider->SetEnabled(false);
}

void DungeonGate::CloseGate() {
    if (GateIsOpen && Animator) Animator->Play("CloseState");
    if (ParticleSystem) ParticleSystem->Stop();
    GateIsOpen = false;
    if (BoxCollider) BoxCollider->SetEnabled(true);
}

}  // namespace tavrill

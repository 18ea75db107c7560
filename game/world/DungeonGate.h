#pragma once
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class Animator;
class BoxCollider;
class DungeonGateOutsideEventListener;
class ParticleBurst;
class Text;

// A gate of an arena: closed it blocks the way, open it lets the hero pass.
// It passes on the hero's arrival at its outer trigger.
class DungeonGate : public Component {
public:
    ObjectRef<tavrill::ParticleBurst> ParticleSystem;
    CharacterEvent<> DungeonGateEvent;
    ObjectRef<Text> DungeonNoText;
    ObjectRef<DungeonGateOutsideEventListener> OutsideEventListener;
    ObjectRef<tavrill::BoxCollider> BoxCollider;
    ObjectRef<tavrill::Animator> Animator;
    bool GateIsOpen = false;

    void Awake() override;
    void OnDestroy() override;

    void OpenGate();
    void CloseGate();

private:
    Subscription _outside;
};

}  // namespace tavrill

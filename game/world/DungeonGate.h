#pragma once
#include <glm/vec3.hpp>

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
    // Without an animator the door (the blocking collider's object) sinks this
    // far into the ground to open, and rises again to close.
    float DoorTravel = 0.0f;  // metres; 0: the door stays where it is
    float DoorSeconds = 0.4f;

    void Awake() override;
    void OnDestroy() override;

    void OpenGate();
    void CloseGate();

private:
    void MoveDoor(bool open);

    Subscription _outside;
    glm::vec3 _doorClosed{0.0f};  // the door's local position when closed
};

}  // namespace tavrill

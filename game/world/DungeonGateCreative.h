#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/characters/CharacterEvent.h"

namespace tavrill {

class Animator;
class BoxCollider;
class DungeonGateOutsideEventListener;

// The gate of a creative unlock arena: open from the start, closed while the arena is fought.
class DungeonGateCreative : public Component {
public:
    CharacterEvent<> DungeonPlayerOutsideEventTriggered;
    ObjectRef<tavrill::BoxCollider> BoxCollider;
    ObjectRef<tavrill::Animator> Animator;
    ObjectRef<DungeonGateOutsideEventListener> OutsideEventListener;
    bool IsGateClosed = false;

    void Awake() override;
    void OnDestroy() override;
    void OpenGate();
    void CloseGate();
    void ResetGate();

private:
    void OpenWithoutAnimation();

    Subscription _outside;
};

}  // namespace tavrill

#include "game/EngineComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"

namespace tavrill {

void RegisterEngineComponents() {
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterPhysicsComponents();
}

}  // namespace tavrill

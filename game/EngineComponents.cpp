#include "game/EngineComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"

namespace tavrill {

void RegisterEngineComponents() {
    RegisterAudioComponents();
    RegisterPhysicsComponents();
}

}  // namespace tavrill

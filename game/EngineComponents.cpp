/*
 * Calls the engine libraries' registration functions one after another; GameBoot::Start runs it
 * before the game's own types are registered and before the scene loader is installed.
 */
#include "game/EngineComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/input/InputComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace tavrill {

void RegisterEngineComponents() {
    RegisterAnimComponents();
    RegisterAudioComponents();
    RegisterInputComponents();
    RegisterNavComponents();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
}

}  // namespace tavrill

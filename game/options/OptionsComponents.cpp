#include "engine/core/ComponentRegistry.h"
#include "game/options/OptionsApplier.h"
#include "game/ui/GameplayUI.h"
#include "game/ui/JoystickArea.h"

namespace tavrill {

void RegisterOptionsComponents() {
    ComponentRegistry::Register<OptionsApplier>("OptionsApplier")
        .TAVRILL_FIELD(OptionsApplier, GameplayUI)
        .TAVRILL_FIELD(OptionsApplier, JoystickArea);
}

}  // namespace tavrill

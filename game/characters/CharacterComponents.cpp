#include "game/characters/CharacterComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace tavrill {

void RegisterCharacterComponents() {}

}  // namespace tavrill

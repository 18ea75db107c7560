#pragma once

namespace tavrill {

// Registers the components of the hero, its states and stats with the component registry.
void RegisterCharacterComponents();

}  // namespace tavrill

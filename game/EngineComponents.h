#pragma once

namespace tavrill {

// Registers the component types of every engine library the game's data uses.
void RegisterEngineComponents();

}  // namespace tavrill

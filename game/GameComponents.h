#pragma once

namespace tavrill {

// Registers every game component, struct and enum with the component registry,
// so scenes and templates can be written as data files.
void RegisterGameComponents();

}  // namespace tavrill

#pragma once

namespace tavrill {

// Registers the components of the planet: lands, unlock events, resource nodes, buildings with the component registry.
void RegisterWorldComponents();

}  // namespace tavrill

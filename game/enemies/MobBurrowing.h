#pragma once

namespace tavrill {

class BaseMobController;

// What a burrowing enemy changes going under the ground and coming up: its
// layer (the hero targets only the enemy layer), its health bar, the hero's
// target marker on it, and its body (kinematic while under).
namespace MobBurrowing {

// Health bar hidden and no target marker.
void HideFromHero(BaseMobController& mob);
// Health bar shown and the target marker allowed.
void ShowToHero(BaseMobController& mob);
// On the default layer, out of the hero's targeting, or back on the enemy
// layer; a dead enemy keeps the layer of the dead.
void SetUnderground(BaseMobController& mob, bool underground);
void SetBodyKinematic(BaseMobController& mob, bool kinematic);

// All four at once.
void Burrow(BaseMobController& mob);
void Surface(BaseMobController& mob);
// Leaving a burrowing state: back on the enemy layer with its bar and a body
// that moves again; the marker is left as it is.
void Leave(BaseMobController& mob);

}  // namespace MobBurrowing

}  // namespace tavrill

#pragma once

namespace tavrill {

// Which layers the attack objects meet. A flying attack's body (layer 16)
// rests on the ground and bounces off walls but passes through characters
// and other attacks; the hit detector on its child (layer 17) only meets
// characters and resource nodes, so the ground never counts as a hit.
class AttackLayers {
public:
    static constexpr int HitDetector = 17;

    // Sets the physics world's layer matrix for the attacks; calling it again changes nothing.
    static void Configure();
};

}  // namespace tavrill

/*
 * Decides which pairs of physics layers ignore each other, first for an attack's body and then for
 * its hit detector.
 */
#include "game/combat/AttackLayers.h"

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Physics.h"
#include "game/flow/Util.h"

namespace tavrill {

void AttackLayers::Configure() {
    for (int layer : {Layers::ResourceNode, Layers::Enemy, Layers::Hero, Layers::HeroTools, Layers::FlyingAttack,
                      HitDetector, Layers::Contact, Layers::DeadCharacter})
        Physics::IgnoreLayerCollision(Layers::FlyingAttack, layer);
    // Every layer gets an explicit value, so the detector meets just these three whatever the
    // matrix held before.
    for (int layer = 0; layer < LayerMatrix::kLayerCount; ++layer) {
        const bool meets = layer == Layers::ResourceNode || layer == Layers::Enemy || layer == Layers::Hero;
        Physics::IgnoreLayerCollision(HitDetector, layer, !meets);
    }
}

}  // namespace tavrill

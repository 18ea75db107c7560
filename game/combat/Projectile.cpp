/*
 * Hands each trigger contact to the direct attack if one is linked, otherwise to the lob; with
 * neither link the contact is dropped.
 */
#include "game/combat/Projectile.h"

#include "engine/physics/Collider.h"
#include "game/combat/AttackDirect.h"
#include "game/combat/AttackProjectile.h"

namespace tavrill {

void Projectile::OnTriggerEnter(Collider& other) {
    if (AttackDirect* attack = Attack.Get())
        attack->ProjectileCollided(other);
    else if (tavrill::AttackProjectile* lob = AttackProjectile.Get())
        lob->ProjectileCollided(other);
}

}  // namespace tavrill

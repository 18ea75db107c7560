/*
 * Describes the attack components to the registry by name and lists the fields it may reach on
 * each. Only the members named here are registered; flight state such as the lob's _launch or _mob
 * stays private to the class and is set by code at launch.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/TrailRenderer.h"
#include "game/characters/BasePlayerController.h"
#include "game/combat/AttackDirect.h"
#include "game/combat/AttackProjectile.h"
#include "game/combat/Projectile.h"
#include "game/world/GravityAttractor.h"

namespace tavrill {

void RegisterCombatComponents() {
    using D = AttackDirect;
    ComponentRegistry::Register<D>("AttackDirect")
        .TAVRILL_FIELD(D, TrailRenderer)
        .TAVRILL_FIELD(D, LifeSpan)
        .TAVRILL_FIELD(D, HitDamage)
        .TAVRILL_FIELD(D, Speed)
        .TAVRILL_FIELD(D, RichochetSqrDistance)
        .TAVRILL_FIELD(D, Projectile)
        .TAVRILL_FIELD(D, ExplodeParticleSystem)
        .TAVRILL_FIELD(D, MeshRenderer)
        .TAVRILL_FIELD(D, MaxRicochetCount)
        .TAVRILL_FIELD(D, MaxBouncingCount)
        .TAVRILL_FIELD(D, MaxHitCount)
        .TAVRILL_FIELD(D, PlayerController)
        .TAVRILL_FIELD(D, PlayerColor)
        .TAVRILL_FIELD(D, GravityAttractor);
    using P = AttackProjectile;
    // TrailRenderer is inherited from BaseAtttack, which has no registration here, so both attack
    // types list it themselves.
    ComponentRegistry::Register<P>("AttackProjectile")
        .TAVRILL_FIELD(P, TrailRenderer)
        .TAVRILL_FIELD(P, LifeSpan)
        .TAVRILL_FIELD(P, HitDamage)
        .TAVRILL_FIELD(P, Speed)
        .TAVRILL_FIELD(P, Projectile)
        .TAVRILL_FIELD(P, ExplodeParticleSystem)
        .TAVRILL_FIELD(P, MeshRenderer)
        .TAVRILL_FIELD(P, PlayerColor)
        .TAVRILL_FIELD(P, GravityAttractor);
    // A lob's Awake writes itself into its child's AttackProjectile, replacing any value set
    // through this field.
    ComponentRegistry::Register<Projectile>("Projectile")
        .TAVRILL_FIELD(Projectile, Attack)
        .TAVRILL_FIELD(Projectile, AttackProjectile);
}

}  // namespace tavrill

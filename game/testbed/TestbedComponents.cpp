/*
 * Makes the arena level component known to the component registry under a text name, together with
 * its tunable fields.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/SphereCollider.h"
#include "game/testbed/ArenaTestbed.h"
#include "game/world/ArenaGround.h"
#include "game/world/Dungeon.h"

namespace tavrill {

void RegisterTestbedComponents() {
    using A = ArenaTestbed;
    // The first four fields are inherited, not declared in ArenaTestbed. A field added to the
    // class stays out of this registration until it gets its own entry here.
    ComponentRegistry::Register<A>("ArenaTestbed")
        .TAVRILL_FIELD(A, EpisodeNo)
        .TAVRILL_FIELD(A, DungeonEpisodeNo)
        .TAVRILL_FIELD(A, WorldSize)
        .TAVRILL_FIELD(A, EpisodeCollider)
        .TAVRILL_FIELD(A, Arena)
        .TAVRILL_FIELD(A, Ground)
        .TAVRILL_FIELD(A, PlayerBearing)
        .TAVRILL_FIELD(A, PlayerDistance)
        .TAVRILL_FIELD(A, SpawnNearest)
        .TAVRILL_FIELD(A, SpawnFarthest)
        .TAVRILL_FIELD(A, SpawnBearing)
        .TAVRILL_FIELD(A, SpawnSpread)
        .TAVRILL_FIELD(A, SpawnClearance)
        .TAVRILL_FIELD(A, Power)
        .TAVRILL_FIELD(A, OpenGateDelay);
}

}  // namespace tavrill

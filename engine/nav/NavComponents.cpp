/*
 * Ties the names used in component data to NavAgent's public settings through the
 * ComponentRegistry.
 */
#include "engine/nav/NavComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavAgent.h"

namespace tavrill {

void RegisterNavComponents() {
    // The keys are plain strings, independent of the member names: renaming a member leaves them
    // unchanged.
    ComponentRegistry::Register<NavAgent>("NavAgent")
        .Field("maxSpeed", &NavAgent::MaxSpeed)
        .Field("maxAcceleration", &NavAgent::MaxAcceleration)
        .Field("endReachedDistance", &NavAgent::EndReachedDistance)
        .Field("slowdownDistance", &NavAgent::SlowdownDistance)
        .Field("canMove", &NavAgent::CanMove)
        .Field("canRotate", &NavAgent::CanRotate)
        .Field("splitAtPortals", &NavAgent::SplitAtPortals);
}

}  // namespace tavrill

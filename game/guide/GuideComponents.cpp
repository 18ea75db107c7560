/*
 * Registers the guide component under a string name, with its four object references and three
 * distances as named fields; its running state, such as the current step, is not registered.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/guide/FirstSessionGuide.h"

namespace tavrill {

void RegisterGuideComponents() {
    using G = FirstSessionGuide;
    ComponentRegistry::Register<G>("FirstSessionGuide")
        .TAVRILL_FIELD(G, Hand)
        .TAVRILL_FIELD(G, HandMotion)
        .TAVRILL_FIELD(G, GroundArrow)
        .TAVRILL_FIELD(G, GoalMarker)
        .TAVRILL_FIELD(G, ArrowDistance)
        .TAVRILL_FIELD(G, MarkerHeight)
        .TAVRILL_FIELD(G, MoveDistance);
}

}  // namespace tavrill

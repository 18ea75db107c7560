/*
 * Passes trigger entries on as ResourceCollision while the latest animation event was "Start"; any
 * other event string stops them.
 */
#include "game/economy/EnvironmentGetherItem.h"

#include "engine/physics/Collider.h"

namespace tavrill {

void EnvironmentGetherItem::OnTriggerEnter(Collider& other) {
    if (_canSendEvent) ResourceCollision.Raise(this, other.GetGameObject());
}

void EnvironmentGetherItem::OnAnimationEvent(const std::string& animationState) {
    _canSendEvent = animationState == "Start";
}

}  // namespace tavrill

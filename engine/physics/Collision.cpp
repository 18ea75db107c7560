/*
 * Looks up the other side's object and body through Other, giving null when Other is null.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace tavrill {

GameObject* Collision::OtherObject() const { return Other ? Other->GetGameObject() : nullptr; }
Rigidbody* Collision::OtherRigidbody() const { return Other ? Other->AttachedRigidbody() : nullptr; }

}  // namespace tavrill

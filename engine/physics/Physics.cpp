/*
 * Forwards the static scene queries and layer matrix calls, arguments unchanged, to the physics
 * world of the current engine.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace tavrill {
namespace {
// The world is looked up on each call and not kept, so calls follow whichever engine is current;
// one must be current when they are made.
PhysicsWorld& World() { return Engine::Current().Service<PhysicsWorld>(); }
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      RaycastHit& hit, bool hitTriggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, hit, hitTriggers);
}

std::size_t Physics::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                   std::vector<Collider*>& out, bool hitTriggers) {
    return World().OverlapSphere(center, radius, layerMask, out, hitTriggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }

}  // namespace tavrill

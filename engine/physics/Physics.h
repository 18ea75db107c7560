#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"

namespace tavrill {

class Collider;

// Scene queries and the layer collision matrix of the current engine's
// physics world. A layer mask has bit n set for layer n.
class Physics {
public:
    static constexpr std::uint32_t kAllLayers = ~0u;
    static constexpr std::uint32_t LayerBit(int layer) { return 1u << layer; }

    // The first collider of a layer in the mask along the ray, within
    // maxDistance. Triggers are skipped unless hitTriggers; a ray starting
    // inside a collider does not hit it.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                        RaycastHit& hit, bool hitTriggers = false);
    // Colliders of the masked layers touching the sphere, appended to out;
    // returns how many were added. Triggers are skipped unless hitTriggers.
    static std::size_t OverlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                     std::vector<Collider*>& out, bool hitTriggers = false);

    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace tavrill

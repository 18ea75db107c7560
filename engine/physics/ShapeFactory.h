#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/ColliderShape.h"

namespace tavrill {

struct ColliderSlot;

// Builds the Bullet shape of a collider (with the object's scale) into its slot.
void BuildShape(ColliderSlot& slot, const ColliderShape& shape, const glm::vec3& scale);

}  // namespace tavrill

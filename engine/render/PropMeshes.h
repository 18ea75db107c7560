#pragma once
#include <cstdint>

#include "engine/render/Mesh.h"

namespace tavrill {

// Composite low-poly props, one mesh each with the colours in the vertices.
// Each stands on the origin with +Y up, about one unit tall.
namespace PropMeshes {
constexpr int kTreeStages = 5;
// stage 0 is a full tree; each chop takes a layer of leaves; stage 4 is the stump.
Mesh Tree(int stage, std::uint32_t seed = 1);
Mesh Rock(std::uint32_t seed = 1);
Mesh GoldRock(std::uint32_t seed = 1);
Mesh Building();
Mesh Gate();
Mesh Chest();
// A wooden supply crate, one unit on a side.
Mesh Crate();
// Upright disc facing -Z.
Mesh Coin();
}  // namespace PropMeshes

}  // namespace tavrill

#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace tavrill {

// Draws one of the low-poly props on its object, built from its kind:
// "Tree" (Stage 0 full to 4 stump), "Rock", "GoldRock", "Building", "Gate",
// "Chest", "Crate", "Coin", or a plain "Box", "Cylinder", "Cone", "Sphere" in Color.
// Props of the same kind, stage and seed share one mesh, so they draw together.
// Trees sway; gold, coins and chests glint; the standing props (trees, rocks,
// buildings, gates, chests) bring a blob shadow for the low shadow setting.
class PropModel : public Component {
public:
    std::string Kind = "Box";
    int Stage = 0;
    int Seed = 1;
    glm::vec3 Size{1.0f};  // stretches the mesh (the object's scale stays free for animations)
    glm::vec3 Offset{0.0f};
    glm::vec4 Color{1.0f};
    float Shine = -1.0f;  // glint strength; below 0 the kind decides (gold glints, the rest is matte)

    void Awake() override;

    // The shared mesh of a kind; null for an unknown kind.
    static MeshPtr SharedMesh(const std::string& kind, int stage, int seed, const glm::vec3& size,
                              const glm::vec3& offset);
};

}  // namespace tavrill

#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace tavrill {

// The sea around the lands: a sphere drawn with its own material, whose colour
// the episode tweens when the hero enters a gold dungeon.
class SeaSurface : public Component {
public:
    float Radius = 19.4f;
    int Subdivisions = 4;
    glm::vec4 Color{0.16f, 0.45f, 0.78f, 1.0f};

    void Awake() override;
    const MaterialPtr& GetMaterial() const { return _material; }

private:
    MaterialPtr _material;
};

}  // namespace tavrill

#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiBatch.h"

namespace tavrill {

// A region of a texture. uv coordinates run across the texture with v = 0 on
// its first (top) row.
struct UiSprite {
    TextureHandle texture = 0;  // 0: the renderer's white texture
    glm::vec2 uvMin{0.0f};      // top-left corner of the region
    glm::vec2 uvMax{1.0f};      // bottom-right corner
    glm::vec2 pixelSize{1.0f};  // region size in texture pixels
    glm::vec4 border{0.0f};     // 9-slice insets in pixels: left, bottom, right, top

    bool operator==(const UiSprite&) const = default;

    float Aspect() const { return pixelSize.y > 0.0f ? pixelSize.x / pixelSize.y : 1.0f; }
    // uv of a point given as a fraction of the region (x right, y up).
    glm::vec2 UvAt(const glm::vec2& fraction) const {
        return {uvMin.x + (uvMax.x - uvMin.x) * fraction.x, uvMax.y + (uvMin.y - uvMax.y) * fraction.y};
    }
};

}  // namespace tavrill

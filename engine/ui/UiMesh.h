#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/UiBatch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSprite.h"

namespace tavrill {

// Triangles a graphic builds in its element's space (pivot origin, y up),
// before the interface layer moves them onto the screen.
struct UiMesh {
    TextureHandle texture = 0;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        texture = 0;
        vertices.clear();
        indices.clear();
    }
    std::uint32_t AddVertex(const glm::vec2& position, const glm::vec2& uv, const glm::vec4& color) {
        vertices.push_back({position, uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // An axis-aligned quad; uv of the top-left and bottom-right corners.
    void AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvTopLeft, const glm::vec2& uvBottomRight,
                 const glm::vec4& color) {
        auto a = AddVertex({min.x, min.y}, {uvTopLeft.x, uvBottomRight.y}, color);
        auto b = AddVertex({min.x, max.y}, uvTopLeft, color);
        auto c = AddVertex({max.x, max.y}, {uvBottomRight.x, uvTopLeft.y}, color);
        auto d = AddVertex({max.x, min.y}, uvBottomRight, color);
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    // A quad covering part of a sprite: uvs follow the positions inside `frame`,
    // the rect the whole sprite is stretched over.
    void AddSpriteQuad(const glm::vec2& min, const glm::vec2& max, const UiRect& frame, const UiSprite& sprite,
                       const glm::vec4& color) {
        AddQuad(min, max, UvIn(frame, sprite, {min.x, max.y}), UvIn(frame, sprite, {max.x, min.y}), color);
    }
    static glm::vec2 UvIn(const UiRect& frame, const UiSprite& sprite, const glm::vec2& point) {
        const glm::vec2 size = glm::max(frame.size, glm::vec2(1e-6f));
        return sprite.UvAt((point - frame.min) / size);
    }
};

}  // namespace tavrill

#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiSprite.h"

namespace tavrill {

// Triangles a graphic builds in its element's space (pivot origin, y up),
// before the interface layer moves them onto the screen. Most graphics use
// one texture; text whose glyphs sit on several atlas pages starts a section
// per page.
struct UiMesh {
    struct Section {
        TextureHandle texture = 0;
        std::uint32_t firstVertex = 0;
        std::uint32_t firstIndex = 0;
    };
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  // into vertices
    std::vector<Section> sections;       // empty: everything uses texture 0
    // Every four vertices are a quad rasterised pixel for pixel (a glyph):
    // on an unrotated, unscaled screen-space element each is moved onto
    // whole pixels so it stays sharp.
    bool pixelQuads = false;

    void Clear() {
        vertices.clear();
        indices.clear();
        sections.clear();
        pixelQuads = false;
    }
    // What the vertices and triangles added from now on are textured with.
    void SetTexture(TextureHandle texture) {
        const auto firstVertex = static_cast<std::uint32_t>(vertices.size());
        const auto firstIndex = static_cast<std::uint32_t>(indices.size());
        if (!sections.empty() && sections.back().texture == texture) return;
        if (!sections.empty() && sections.back().firstIndex == firstIndex)
            sections.back() = {texture, firstVertex, firstIndex};
        else
            sections.push_back({texture, firstVertex, firstIndex});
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
    // A quad covering a piece of a sprite: uvs follow the positions inside `frame`,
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

#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"

namespace tavrill {

// Screen-space triangles that the interface layer submits each frame and the
// renderer draws over the 3D scene, in submission order. Positions are screen
// pixels with the origin at the top-left corner, y pointing down.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;  // linear RGBA, 0..1, multiplied with the texture
};

using TextureHandle = std::uint32_t;  // 0 is a 1x1 white texture

struct UiTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    std::uint32_t version = 0;       // bumped on every change; the renderer re-uploads then
    bool linearFilter = true;
};

struct UiDrawCommand {
    TextureHandle texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class UiBatch : public EngineService {
public:
    static UiBatch& Current() { return Engine::Current().Service<UiBatch>(); }

    TextureHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba, bool linearFilter = true) {
        UiTexture t{width, height, {rgba.begin(), rgba.end()}, 1, linearFilter};
        _textures.push_back(std::move(t));
        return static_cast<TextureHandle>(_textures.size());
    }
    void UpdateTexture(TextureHandle handle, std::span<const std::uint8_t> rgba) {
        if (handle == 0 || handle > _textures.size()) return;
        auto& t = _textures[handle - 1];
        t.rgba.assign(rgba.begin(), rgba.end());
        ++t.version;
    }
    const UiTexture* Texture(TextureHandle handle) const {
        return handle == 0 || handle > _textures.size() ? nullptr : &_textures[handle - 1];
    }
    std::size_t TextureCount() const { return _textures.size(); }

    void Submit(TextureHandle texture, std::span<const UiVertex> vertices, std::span<const std::uint32_t> indices) {
        auto base = static_cast<std::uint32_t>(_vertices.size());
        _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
        if (!_commands.empty() && _commands.back().texture == texture) {
            _commands.back().indexCount += static_cast<std::uint32_t>(indices.size());
        } else {
            _commands.push_back(
                {texture, static_cast<std::uint32_t>(_indices.size()), static_cast<std::uint32_t>(indices.size())});
        }
        const std::size_t first = _indices.size();
        _indices.resize(first + indices.size());
        for (std::size_t k = 0; k < indices.size(); ++k) _indices[first + k] = base + indices[k];
    }

    std::span<const UiVertex> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _indices; }
    std::span<const UiDrawCommand> Commands() const { return _commands; }
    // Whether this frame's batch will be drawn. A headless renderer that skips
    // a frame says so beforehand, so the interface need not submit anything.
    bool Wanted() const { return _wanted; }
    void SetWanted(bool wanted) { _wanted = wanted; }

    // The renderer clears the batch after drawing it.
    void Clear() {
        _vertices.clear();
        _indices.clear();
        _commands.clear();
    }

private:
    std::vector<UiTexture> _textures;
    std::vector<UiVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<UiDrawCommand> _commands;
    bool _wanted = true;
};

}  // namespace tavrill

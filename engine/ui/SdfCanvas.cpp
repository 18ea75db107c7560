/*
 * Paints distance fields into a float image on the CPU. BeginCell picks the square that later Fill
 * and Stroke calls draw into, Fill turns distance into pixel coverage, Blend composites the
 * result, and Rgba converts the image to bytes. The cell must lie within the image, because pixels
 * are written without a bounds check.
 */
#include "engine/ui/SdfCanvas.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace tavrill {

SdfCanvas::SdfCanvas(int width, int height)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height, glm::vec4(0.0f)) {}

void SdfCanvas::BeginCell(int x, int y, int size) {
    _cellX = x;
    _cellY = y;
    _cellSize = size;
}

void SdfCanvas::Blend(int x, int y, const glm::vec4& color, float coverage) {
    glm::vec4& dst = _pixels[static_cast<std::size_t>(y) * _width + x];
    const float srcA = color.a * coverage;
    // Straight-alpha "over": colours are weighted by alpha and divided by the combined alpha, so a
    // fully transparent result returns before the division.
    const float outA = srcA + dst.a * (1.0f - srcA);
    if (outA <= 0.0f) return;
    const glm::vec3 rgb = (glm::vec3(color) * srcA + glm::vec3(dst) * dst.a * (1.0f - srcA)) / outA;
    dst = glm::vec4(rgb, outA);
}

void SdfCanvas::Fill(const Sdf::Shape& shape, const glm::vec4& color, bool shaded) {
    const float unitsPerPixel = kDesignSize / static_cast<float>(_cellSize);
    for (int py = 0; py < _cellSize; ++py)
        for (int px = 0; px < _cellSize; ++px) {
            const glm::vec2 p = (glm::vec2(px, py) + 0.5f) * unitsPerPixel;
            // Distance in pixels becomes coverage: an edge through the pixel centre gives 0.5. In
            // a 50-pixel cell a pixel is 2 units, so 0.5 units outside gives 0.25.
            const float coverage = std::clamp(0.5f - shape(p) / unitsPerPixel, 0.0f, 1.0f);
            if (coverage <= 0.0f) continue;
            glm::vec4 c = color;
            if (shaded) {
                // Runs from 1.18 at the top through 1.0 in the middle to 0.82 at the bottom.
                const float light = 1.18f - 0.36f * (p.y / kDesignSize);
                c = glm::vec4(glm::min(glm::vec3(c) * light, glm::vec3(1.0f)), c.a);
            }
            Blend(_cellX + px, _cellY + py, c, coverage);
        }
}

void SdfCanvas::Stroke(const Sdf::Shape& shape, float width, const glm::vec4& color) {
    // A width of 4 is negative within 2 units of the edge on either side.
    Fill([&](glm::vec2 p) { return std::abs(shape(p)) - width * 0.5f; }, color, false);
}

std::vector<std::uint8_t> SdfCanvas::Rgba() const {
    std::vector<std::uint8_t> out(_pixels.size() * 4);
    for (std::size_t i = 0; i < _pixels.size(); ++i)
        for (int k = 0; k < 4; ++k)
            out[i * 4 + k] = static_cast<std::uint8_t>(std::lround(std::clamp(_pixels[i][k], 0.0f, 1.0f) * 255.0f));
    return out;
}

}  // namespace tavrill

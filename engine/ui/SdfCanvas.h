#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/SdfShapes.h"

namespace tavrill {

// A CPU RGBA image painted with anti-aliased distance-field shapes. Drawing
// happens one square cell at a time, in design units: (0, 0) is the cell's
// top-left corner and (100, 100) its bottom-right, y down.
class SdfCanvas {
public:
    static constexpr float kDesignSize = 100.0f;

    SdfCanvas(int width, int height);

    void BeginCell(int x, int y, int size);
    // Paints over what is there. With shading, the colour brightens towards
    // the top of the cell and darkens towards the bottom.
    void Fill(const Sdf::Shape& shape, const glm::vec4& color, bool shaded = true);
    // A band of `width` around the shape's edge, inside and outside.
    void Stroke(const Sdf::Shape& shape, float width, const glm::vec4& color);

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::vector<std::uint8_t> Rgba() const;  // straight alpha, rows top to bottom

private:
    void Blend(int x, int y, const glm::vec4& color, float coverage);

    int _width, _height;
    std::vector<glm::vec4> _pixels;
    int _cellX = 0, _cellY = 0, _cellSize = 0;
};

}  // namespace tavrill

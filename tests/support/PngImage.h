#pragma once
// Reads a PNG the game wrote (screenshots), for tests that check its pixels.
#include <cstdlib>
#include <memory>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace tavrill::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    int Brightness() const { return r + g + b; }
};

class PngImage {
public:
    explicit PngImage(const std::string& path)
        : _pixels(stbi_load(path.c_str(), &_width, &_height, &_channels, 4), stbi_image_free) {}
    bool Loaded() const { return _pixels != nullptr; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // x to the right, y down from the top row.
    Rgba At(int x, int y) const {
        const unsigned char* p = _pixels.get() + (static_cast<std::size_t>(y) * _width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    int _width = 0, _height = 0, _channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> _pixels;
};

}  // namespace tavrill::test

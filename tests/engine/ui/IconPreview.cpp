// Writes the icon atlas to a PNG so the drawings can be looked at:
//   ui_icon_preview atlas.png [cell size] [icon name: only that icon]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/ui/IconAtlas.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png [cell size]\n", argv[0]);
        return 2;
    }
    const int cell = argc > 2 ? std::atoi(argv[2]) : 128;
    const auto image = tavrill::RasteriseIconAtlas(cell);
    glm::ivec4 area{0, 0, image.width, image.height};
    if (argc > 3) {
        const auto icon = tavrill::IconByName(argv[3]);
        if (!icon) {
            std::fprintf(stderr, "no icon named %s\n", argv[3]);
            return 2;
        }
        area = image.cells[static_cast<std::size_t>(*icon)];
    }
    // Over a mid grey, so white icons and outlines both show.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(area.z) * area.w * 3);
    for (int y = 0; y < area.w; ++y)
        for (int x = 0; x < area.z; ++x) {
            const std::size_t from = (static_cast<std::size_t>(area.y + y) * image.width + area.x + x) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * area.z + x) * 3;
            const float a = image.rgba[from + 3] / 255.0f;
            for (int k = 0; k < 3; ++k)
                rgb[to + k] = static_cast<unsigned char>(image.rgba[from + k] * a + 96 * (1 - a));
        }
    return stbi_write_png(argv[1], area.z, area.w, 3, rgb.data(), area.z * 3) ? 0 : 1;
}

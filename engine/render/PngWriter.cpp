/*
 * Checks that the buffer covers the picture and hands it to stb_image_write, whose implementation
 * is compiled into this source file by the define below.
 */
#include "engine/render/PngWriter.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tavrill {

bool WritePng(const std::string& path, std::span<const std::uint8_t> rgba, glm::ivec2 size) {
    const std::size_t expected = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
    // A longer buffer passes and its tail is ignored: 2 by 3 pixels need 24 bytes.
    if (size.x <= 0 || size.y <= 0 || rgba.size() < expected) {
        Log::Error("Screenshot: no picture to write to ", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) {
        Log::Error("Screenshot: could not write ", path);
        return false;
    }
    return true;
}

}  // namespace tavrill

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFonts.h"

namespace tavrill {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

std::u32string DecodeUtf8(std::string_view text);  // invalid bytes become U+FFFD
std::string EncodeUtf8(std::u32string_view text);

struct TextStyle {
    FontStyle font = FontStyle::Regular;
    float size = 32.0f;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // break lines at spaces to fit the rect's width
    float lineSpacing = 1.0f;
    bool operator==(const TextStyle&) const = default;
};

// Lines broken and placed inside a rect (element space, y up).
struct TextLayout {
    struct PlacedGlyph {
        char32_t codepoint = 0;
        glm::vec2 pen{0.0f};  // baseline origin
    };
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines

    static TextLayout Build(UiFonts& fonts, std::u32string_view text, const TextStyle& style, const UiRect& rect);
    // Unwrapped size of the text.
    static glm::vec2 Measure(UiFonts& fonts, std::u32string_view text, const TextStyle& style);
};

}  // namespace tavrill

/*
 * Breaks UTF-32 text into lines, measures them with UiFonts and places a pen position for each
 * character inside a rect. Build and Measure both go through BreakLines, which returns index
 * ranges into the text, so the text must outlive the call but is not copied into lines. Widths are
 * sums of advances and kerning, and the pen in Build moves by the same sums, which is what makes
 * centred and right-aligned lines end where they should. The UTF-8 functions convert between byte
 * strings and the codepoints that layout works on.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

namespace tavrill {
namespace {

struct Line {
    std::size_t begin = 0, end = 0;  // [begin, end) of the text
    float width = 0.0f;
};

// Kerning counts only between pairs inside [begin, end), so a line's width does not depend on the
// character it was cut before. An empty range gives 0.
float RunWidth(UiFonts& fonts, std::u32string_view text, std::size_t begin, std::size_t end, const TextStyle& style) {
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        width += fonts.Advance(style.font, text[i], style.size);
        if (i + 1 < end) width += fonts.Kerning(style.font, text[i], text[i + 1], style.size);
    }
    return width;
}

// Breaks at newlines, and at spaces where a line would pass maxWidth. A word
// wider than the line stays whole.
std::vector<Line> BreakLines(UiFonts& fonts, std::u32string_view text, const TextStyle& style, float maxWidth) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    // <= rather than <, so empty text still gives one empty line and "abc\n" gives a second, empty
    // one. Build relies on at least one line when it subtracts 1 from the count.
    while (begin <= text.size()) {
        std::size_t end = text.find(U'\n', begin);
        if (end == std::u32string_view::npos) end = text.size();
        std::size_t lineBegin = begin;
        // With 10-unit characters, no kerning and maxWidth 50, "aa bb cc" is 80 wide. The spaces
        // at 2 and 5 give widths 20 and 50, the last fitting one wins, and the lines are [0, 5)
        // and [6, 8); the space itself belongs to neither.
        while (style.wrap && RunWidth(fonts, text, lineBegin, end, style) > maxWidth) {
            std::size_t split = std::u32string_view::npos;
            for (std::size_t i = lineBegin + 1; i < end; ++i)
                if (text[i] == U' ' && RunWidth(fonts, text, lineBegin, i, style) <= maxWidth) split = i;
            // Without this exit npos + 1 would wrap to 0 and the loop would start again at the
            // front of the text.
            if (split == std::u32string_view::npos) break;
            lines.push_back({lineBegin, split, RunWidth(fonts, text, lineBegin, split, style)});
            lineBegin = split + 1;
        }
        lines.push_back({lineBegin, end, RunWidth(fonts, text, lineBegin, end, style)});
        begin = end + 1;
    }
    return lines;
}

// Column and Row depend on TextAnchor being declared row by row, three to a row: MiddleRight is 5,
// so column 2 and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

glm::vec2 TextLayout::Measure(UiFonts& fonts, std::u32string_view text, const TextStyle& style) {
    TextStyle unwrapped = style;
    unwrapped.wrap = false;
    // With wrap off the width limit is not looked at, so 0 does no harm. The height below counts a
    // full line step per line, unlike the block height that Build reports.
    const auto lines = BreakLines(fonts, text, unwrapped, 0.0f);
    float width = 0.0f;
    for (const Line& line : lines) width = std::max(width, line.width);
    const auto metrics = fonts.Metrics(style.font, style.size);
    return {width, metrics.lineHeight * style.lineSpacing * static_cast<float>(lines.size())};
}

TextLayout TextLayout::Build(UiFonts& fonts, std::u32string_view text, const TextStyle& style, const UiRect& rect) {
    TextLayout layout;
    const auto lines = BreakLines(fonts, text, style, rect.size.x);
    const auto metrics = fonts.Metrics(style.font, style.size);
    const float lineStep = metrics.lineHeight * style.lineSpacing;
    // The block is the lines' ascender-to-descender boxes, line steps apart.
    const float blockHeight = metrics.ascender + metrics.descender + lineStep * static_cast<float>(lines.size() - 1);
    float top = rect.Max().y;
    if (Row(style.alignment) == 1) top = rect.Center().y + blockHeight * 0.5f;
    if (Row(style.alignment) == 2) top = rect.min.y + blockHeight;
    // y points up, so the first baseline lies one ascender below the block's top and later ones
    // step downwards.
    float baseline = top - metrics.ascender;
    for (const Line& line : lines) {
        float x = rect.min.x;
        if (Column(style.alignment) == 1) x = rect.Center().x - line.width * 0.5f;
        if (Column(style.alignment) == 2) x = rect.Max().x - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            layout.glyphs.push_back({text[i], {x, baseline}});
            x += fonts.Advance(style.font, text[i], style.size);
            if (i + 1 < line.end) x += fonts.Kerning(style.font, text[i], text[i + 1], style.size);
        }
        layout.size.x = std::max(layout.size.x, line.width);
        baseline -= lineStep;
    }
    layout.size.y = blockHeight;
    return layout;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // -1 marks a byte that cannot start a sequence, such as a stray continuation byte. The
        // second test catches a sequence cut off by the end of the text before its bytes are read.
        if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 it is 0x1F, leaving 3, and (3 <<
        // 6) | 0x29 gives U+00E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so what follows is decoded afresh: C3 41 gives U+FFFD
            // and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// The lead byte carries the top bits and each later byte six more: U+20AC becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace tavrill

/*
 * Lays out a label and turns it into textured quads. SetContent decodes the string once, LayoutFor
 * keeps a single layout keyed by font generation, style and rect, and PopulateMesh and the size
 * queries read from it. With best fit on, ResolvedStyle first searches for a font size by building
 * trial layouts, which is the cost the cache avoids. Style setters need not clear the cache
 * because the style is compared.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace tavrill {

void Text::SetContent(std::string utf8) {
    // Setting the same text again keeps both layout and mesh, so a counter can be set repeatedly
    // at little cost.
    if (utf8 == _content) return;
    _content = std::move(utf8);
    _codepoints = DecodeUtf8(_content);
    _cache.valid = false;
    MarkMeshStale();
}

void Text::SetBestFit(bool enabled, float minSize, float maxSize) {
    _bestFit = enabled;
    _minSize = minSize;
    _maxSize = std::max(minSize, maxSize);
    // The best-fit settings and the text are not among the values LayoutFor compares, so their
    // setters must clear the cache themselves.
    _cache.valid = false;
    MarkMeshStale();
}

// The returned reference points at the one shared cache, and a later call with another rect
// overwrites what it refers to.
const Text::LayoutCache& Text::LayoutFor(const UiRect& rect) const {
    const std::uint32_t generation = UiFonts::Current().Generation();
    if (_cache.valid && _cache.fontGeneration == generation && _cache.style == _style && _cache.rectMin == rect.min &&
        _cache.rectSize == rect.size)
        return _cache;
    _cache.valid = true;
    _cache.fontGeneration = generation;
    _cache.style = _style;
    _cache.rectMin = rect.min;
    _cache.rectSize = rect.size;
    _cache.resolved = ResolvedStyle(rect);
    _cache.layout = TextLayout::Build(UiFonts::Current(), _codepoints, _cache.resolved, rect);
    return _cache;
}

UiRect Text::CurrentRect() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->Rect() : UiRect{};
}

TextStyle Text::ResolvedStyle(const UiRect& rect) const {
    TextStyle style = _style;
    if (!_bestFit) return style;
    UiFonts& fonts = UiFonts::Current();
    auto fits = [&](int size) {
        // Each trial overwrites the size in style, so the chosen size has to be written back
        // before returning.
        style.size = static_cast<float>(size);
        const glm::vec2 used = TextLayout::Build(fonts, _codepoints, style, rect).size;
        return used.x <= rect.size.x + 1e-3f && used.y <= rect.size.y + 1e-3f;
    };
    int low = static_cast<int>(std::ceil(_minSize)), high = static_cast<int>(std::floor(_maxSize));
    // When even the smallest size is too big it is used anyway and the text overflows the rect.
    if (!fits(low)) {
        style.size = static_cast<float>(low);
        return style;
    }
    while (low < high) {
        // Rounding up is what ends the search: with low 10 and high 11, rounding down would try 10
        // again and again. The search relies on smaller sizes fitting whenever a larger one does.
        const int mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    style.size = static_cast<float>(low);
    return style;
}

float Text::ResolvedFontSize() const { return LayoutFor(CurrentRect()).resolved.size; }

// Measures with the set style, not the best-fit one.
float Text::PreferredWidth() const { return TextLayout::Measure(UiFonts::Current(), _codepoints, _style).x; }
float Text::PreferredHeight() const { return TextLayout::Measure(UiFonts::Current(), _codepoints, _style).y; }

const TextLayout& Text::Layout() const { return LayoutFor(CurrentRect()).layout; }

void Text::PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) {
    if (_codepoints.empty()) return;
    UiFonts& fonts = UiFonts::Current();
    const LayoutCache& cache = LayoutFor(rect);
    const TextStyle& style = cache.resolved;
    const TextLayout& layout = cache.layout;
    // Glyphs are requested at a whole pixel size and scaled back to units: size 13 at 1.5 pixels
    // per unit rounds to 20 pixels, each 0.65 units wide.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(style.size * pixelsPerUnit)));
    const float unitsPerPixel = style.size / static_cast<float>(pixelSize);

    // Glyphs page by page, outline copies under the fill within each page.
    std::vector<std::pair<const GlyphImage*, glm::vec2>> glyphs;
    for (const auto& placed : layout.glyphs) {
        const GlyphImage* glyph = fonts.Glyph(style.font, pixelSize, placed.codepoint);
        if (glyph && glyph->page >= 0) glyphs.emplace_back(glyph, placed.pen);
    }
    // Grouping by page lets each texture be set once; a stable sort keeps text order within a
    // page.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](auto& a, auto& b) { return a.first->page < b.first->page; });
    auto addGlyphs = [&](std::size_t begin, std::size_t end, const glm::vec2& offset, const glm::vec4& color) {
        for (std::size_t i = begin; i < end; ++i) {
            const auto& [glyph, pen] = glyphs[i];
            const glm::vec2 topLeft = pen + offset + glyph->bearing * unitsPerPixel;
            const glm::vec2 size = glyph->size * unitsPerPixel;
            // Element space has y up, so the quad extends down from its top-left corner.
            mesh.AddQuad({topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y}, glyph->uvMin, glyph->uvMax,
                         color);
        }
    };
    mesh.pixelQuads = true;
    glm::vec4 outline = _outlineColor;
    // The outline fades together with the text colour.
    outline.a *= Color().a;
    for (std::size_t begin = 0; begin < glyphs.size();) {
        const int page = glyphs[begin].first->page;
        std::size_t end = begin;
        while (end < glyphs.size() && glyphs[end].first->page == page) ++end;
        mesh.SetTexture(fonts.PageTexture(page));
        // Eight offset copies behind the glyphs read as an outline at the widths the HUD uses.
        if (_outlineWidth > 0.0f)
            for (int i = 0; i < 8; ++i) {
                const float angle = static_cast<float>(i) * Math::kPi / 4.0f;
                addGlyphs(begin, end, glm::vec2(std::cos(angle), std::sin(angle)) * _outlineWidth, outline);
            }
        addGlyphs(begin, end, glm::vec2(0.0f), Color());
        begin = end;
    }
}

}  // namespace tavrill

#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace tavrill {

// A label: counters ("+12", "1.2K"), captions, button titles.
class Text : public Graphic {
public:
    const std::string& Content() const { return _content; }
    void SetContent(std::string utf8);
    FontStyle Font() const { return _style.font; }
    void SetFont(FontStyle font) { SetMeshInput(_style.font, font); }
    float FontSize() const { return _style.size; }
    void SetFontSize(float size) { SetMeshInput(_style.size, size); }
    TextAnchor Alignment() const { return _style.alignment; }
    void SetAlignment(TextAnchor alignment) { SetMeshInput(_style.alignment, alignment); }
    bool Wrap() const { return _style.wrap; }
    void SetWrap(bool wrap) { SetMeshInput(_style.wrap, wrap); }
    float LineSpacing() const { return _style.lineSpacing; }
    void SetLineSpacing(float spacing) { SetMeshInput(_style.lineSpacing, spacing); }

    // An outline drawn behind the glyphs, width in canvas units (0: none).
    const glm::vec4& OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const glm::vec4& color) { SetMeshInput(_outlineColor, color); }
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { SetMeshInput(_outlineWidth, width); }

    // Best fit: the largest whole size in [min, max] at which the text fits the rect.
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool enabled, float minSize = 10.0f, float maxSize = 64.0f);
    // The size it is drawn at for its current rect.
    float ResolvedFontSize() const;

    // Unwrapped size of the text at FontSize(), canvas units.
    float PreferredWidth() const;
    float PreferredHeight() const;
    // Where the glyphs go in the current rect (element space).
    const TextLayout& Layout() const;

    void PopulateMesh(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;

private:
    // The last layout, rebuilt only when the text, style, rect or fonts change
    // (best fit tries several sizes, so a HUD full of counters would otherwise
    // lay out every label many times a frame).
    struct LayoutCache {
        bool valid = false;
        std::uint32_t fontGeneration = 0;
        TextStyle style;
        glm::vec2 rectMin{0.0f}, rectSize{0.0f};
        TextStyle resolved;
        TextLayout layout;
    };
    const LayoutCache& LayoutFor(const UiRect& rect) const;
    TextStyle ResolvedStyle(const UiRect& rect) const;
    UiRect CurrentRect() const;

    std::string _content;
    std::u32string _codepoints;
    TextStyle _style;
    glm::vec4 _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float _outlineWidth = 0.0f;
    bool _bestFit = false;
    float _minSize = 10.0f;
    float _maxSize = 64.0f;
    mutable LayoutCache _cache;
};

}  // namespace tavrill

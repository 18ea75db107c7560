#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/UiBatch.h"

namespace tavrill {

enum class FontStyle { Regular, Bold };

// A glyph rasterised into the atlas at one pixel size.
struct GlyphImage {
    int page = -1;            // -1: nothing to draw (a space)
    glm::vec2 uvMin{0.0f};    // top-left in the page
    glm::vec2 uvMax{0.0f};    // bottom-right
    glm::vec2 size{0.0f};     // pixels
    glm::vec2 bearing{0.0f};  // pixels from the pen: left edge, and top edge above the baseline
};

// The interface's fonts (DejaVu Sans and Sans Bold) and their glyph atlas.
// Layout uses each font's outline metrics scaled linearly to the text size,
// so measuring never rasterises; glyphs are rasterised per integer pixel
// size, the printable ASCII set of a size all at once on first use, others
// when they first appear. Changed atlas pages are re-uploaded once a frame.
class UiFonts : public EngineService {
public:
    static constexpr int kPageSize = 1024;
    static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";

    static UiFonts& Current() { return Engine::Current().Service<UiFonts>(); }
    UiFonts();
    ~UiFonts() override;

    // Where DejaVuSans.ttf and DejaVuSans-Bold.ttf are looked for; changing it
    // drops the fonts loaded so far (call before any text is drawn).
    void SetFontDirectory(std::string directory);
    // Bumped when the fonts are replaced, so cached layouts know to rebuild.
    std::uint32_t Generation() const { return _generation; }
    // False (after one log line) when the font file cannot be read; text in
    // that style then measures as empty and draws nothing.
    [[nodiscard]] bool IsAvailable(FontStyle style);

    struct LineMetrics {
        float ascender = 0.0f;   // above the baseline
        float descender = 0.0f;  // below the baseline, positive
        float lineHeight = 0.0f;
    };
    LineMetrics Metrics(FontStyle style, float size);
    float Advance(FontStyle style, char32_t codepoint, float size);
    float Kerning(FontStyle style, char32_t left, char32_t right, float size);

    // The rasterised glyph; null when the font is unavailable.
    const GlyphImage* Glyph(FontStyle style, int pixelSize, char32_t codepoint);
    TextureHandle PageTexture(int page) const;
    std::size_t PageCount() const { return _pages.size(); }
    // Re-uploads the pages that got new glyphs since the last call.
    void UploadChangedPages(UiBatch& batch);

private:
    struct Face;
    struct Page {
        TextureHandle texture = 0;
        std::vector<std::uint8_t> rgba;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = false;
    };

    Face* FaceFor(FontStyle style);
    void RasteriseAsciiSet(FontStyle style, int pixelSize);
    GlyphImage Rasterise(Face& face, int pixelSize, char32_t codepoint);
    bool Reserve(int width, int height, int& page, int& x, int& y);
    int AddPage();
    static std::uint64_t Key(FontStyle style, int pixelSize, char32_t codepoint);

    void* _library = nullptr;  // FT_Library, kept out of this header
    std::string _directory = kDefaultDirectory;
    std::uint32_t _generation = 0;
    std::unique_ptr<Face> _faces[2];
    bool _tried[2] = {false, false};
    std::vector<Page> _pages;
    std::unordered_map<std::uint64_t, GlyphImage> _glyphs;
    std::unordered_map<std::uint64_t, bool> _sizesReady;
};

}  // namespace tavrill

/*
 * Loads the two font faces through FreeType, answers text metrics from them and packs rendered
 * glyphs into texture pages. Metrics, advances and kerning are read in font units and scaled to
 * any size, while glyph images are made per whole pixel size and cached. Glyph drives the drawing
 * side: it renders a size's ASCII set on first use, and Rasterise reserves room on the last page
 * and writes coverage into its CPU copy. UploadChangedPages then has to pass changed pages to
 * UiBatch before the renderer can show new glyphs.
 */
#include "engine/ui/UiFonts.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include "engine/core/Log.h"

namespace tavrill {
namespace {
// Empty texels on each side of a glyph, so linear filtering at its edge does not pick up a
// neighbour.
constexpr int kPadding = 1;
constexpr int kMaxPixelSize = 512;
// Indexed by the numeric value of FontStyle, as are _faces and _tried.
const char* kFileNames[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
}  // namespace

// Owns one FreeType face, and must be destroyed before the library it came from. Advances are kept
// in font units, so one entry per character serves all sizes.
struct UiFonts::Face {
    FT_Face face = nullptr;
    int currentPixelSize = 0;
    float unitsPerEm = 1.0f;
    std::unordered_map<char32_t, float> advances;  // font units
    ~Face() {
        if (face) FT_Done_Face(face);
    }
    void SetPixelSize(int pixels) {
        // The face is shared by all sizes and remembers the last one set. 0 means none yet, which
        // no request matches because Glyph clamps to at least 1.
        if (currentPixelSize == pixels) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
        currentPixelSize = pixels;
    }
};

UiFonts::UiFonts() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) Log::Error("UiFonts: FreeType did not start; text will not be drawn");
    _library = library;
}

UiFonts::~UiFonts() {
    // Faces go first: FT_Done_FreeType frees the faces still open in the library, and releasing
    // them afterwards would free them twice.
    for (auto& face : _faces) face.reset();
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

// Starts over with fonts from another directory. Clearing _tried lets a style that failed be
// loaded again, and _sizesReady must go with _glyphs or the ASCII sets would not be rendered anew.
// Pointers from earlier Glyph calls end here. Pages stay, and new glyphs are packed after the old
// ones.
void UiFonts::SetFontDirectory(std::string directory) {
    _directory = std::move(directory);
    ++_generation;
    for (int i = 0; i < 2; ++i) {
        _faces[i].reset();
        _tried[i] = false;
    }
    _glyphs.clear();
    _sizesReady.clear();
}

UiFonts::Face* UiFonts::FaceFor(FontStyle style) {
    const int i = static_cast<int>(style);
    if (_tried[i]) return _faces[i].get();
    // Set before loading, so a missing file is tried and logged once, not for each character
    // measured.
    _tried[i] = true;
    if (!_library) return nullptr;
    const std::string path = _directory + "/" + kFileNames[i];
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(_library), path.c_str(), 0, &face) != 0) {
        Log::Error("UiFonts: cannot load ", path, "; text in this style draws nothing");
        return nullptr;
    }
    _faces[i] = std::make_unique<Face>();
    _faces[i]->face = face;
    _faces[i]->unitsPerEm = static_cast<float>(face->units_per_EM);
    return _faces[i].get();
}

bool UiFonts::IsAvailable(FontStyle style) { return FaceFor(style) != nullptr; }

UiFonts::LineMetrics UiFonts::Metrics(FontStyle style, float size) {
    Face* face = FaceFor(style);
    if (!face) return {};
    const float scale = size / face->unitsPerEm;
    // FreeType's descender is negative below the baseline; the sign is turned so that callers can
    // add it to the ascender. With 2000 units per em, -500 at size 32 becomes 8.
    return {face->face->ascender * scale, -face->face->descender * scale, face->face->height * scale};
}

float UiFonts::Advance(FontStyle style, char32_t codepoint, float size) {
    Face* face = FaceFor(style);
    if (!face) return 0.0f;
    auto it = face->advances.find(codepoint);
    if (it == face->advances.end()) {
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE returns font units whatever pixel size is set. 1000 units of 2000 per
        // em at size 32 give 16. A character the font lacks has index 0 and gets the advance of
        // the missing-glyph shape.
        FT_Get_Advance(face->face, FT_Get_Char_Index(face->face, codepoint), FT_LOAD_NO_SCALE, &advance);
        it = face->advances.emplace(codepoint, static_cast<float>(advance)).first;
    }
    return it->second * size / face->unitsPerEm;
}

float UiFonts::Kerning(FontStyle style, char32_t left, char32_t right, float size) {
    Face* face = FaceFor(style);
    if (!face || !FT_HAS_KERNING(face->face)) return 0.0f;
    FT_Vector delta{0, 0};
    FT_Get_Kerning(face->face, FT_Get_Char_Index(face->face, left), FT_Get_Char_Index(face->face, right),
                   FT_KERNING_UNSCALED, &delta);
    return static_cast<float>(delta.x) * size / face->unitsPerEm;
}

std::uint64_t UiFonts::Key(FontStyle style, int pixelSize, char32_t codepoint) {
    // Style from bit 56, pixel size from bit 32, codepoint in the low 32 bits. The fields stay
    // apart because the size is clamped to 512 before a key is made.
    return (static_cast<std::uint64_t>(style) << 56) | (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

const GlyphImage* UiFonts::Glyph(FontStyle style, int pixelSize, char32_t codepoint) {
    Face* face = FaceFor(style);
    if (!face) return nullptr;
    // Clamped before any key is built, so requests for 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto& ready = _sizesReady[Key(style, pixelSize, 0)];
    if (!ready) {
        ready = true;
        RasteriseAsciiSet(style, pixelSize);
    }
    const auto key = Key(style, pixelSize, codepoint);
    auto it = _glyphs.find(key);
    // Blank results are cached too, so a space or a failed glyph is not rendered again on the next
    // request.
    if (it == _glyphs.end()) it = _glyphs.emplace(key, Rasterise(*face, pixelSize, codepoint)).first;
    return &it->second;
}

void UiFonts::RasteriseAsciiSet(FontStyle style, int pixelSize) {
    // Keep a size's common glyphs on one page where they fit, so a counter's text is one draw.
    const int cell = pixelSize + 2 * kPadding;
    // An estimate with square cells for the 95 characters from 32 to 126. If kPageSize were 1024,
    // size 32 would give cells of 34, 30 to a row, 4 rows and 136 texels of height. A set too tall
    // for a page starts no new one and simply flows on.
    const int perRow = std::max(1, kPageSize / cell);
    const int rows = (95 + perRow - 1) / perRow;
    const int needed = rows * cell;
    if (!_pages.empty() && needed <= kPageSize && _pages.back().shelfY + _pages.back().shelfHeight + needed > kPageSize)
        AddPage();
    // Glyph has already checked that this face loaded, so it can be dereferenced.
    Face& face = *FaceFor(style);
    for (char32_t c = 32; c < 127; ++c) _glyphs.emplace(Key(style, pixelSize, c), Rasterise(face, pixelSize, c));
}

int UiFonts::AddPage() {
    Page page;
    page.rgba.assign(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
    // Coverage goes into alpha alone. White under the transparent texels keeps filtered glyph
    // edges from darkening.
    for (std::size_t i = 0; i < page.rgba.size(); i += 4) std::memset(&page.rgba[i], 255, 3);  // white, alpha 0
    page.texture = UiBatch::Current().CreateTexture(kPageSize, kPageSize, page.rgba);
    _pages.push_back(std::move(page));
    return static_cast<int>(_pages.size()) - 1;
}

// Packs glyphs left to right on shelves, looking only at the last page. A 20x30 glyph takes 22x32
// and is placed one texel in from the corner. Fails only for a glyph that no page could hold.
bool UiFonts::Reserve(int width, int height, int& pageIndex, int& x, int& y) {
    if (width + 2 * kPadding > kPageSize || height + 2 * kPadding > kPageSize) return false;
    if (_pages.empty()) AddPage();
    Page* page = &_pages.back();
    // Closing a full shelf comes before the height test, because it moves shelfY, which that test
    // reads.
    if (page->shelfX + width + 2 * kPadding > kPageSize) {
        page->shelfY += page->shelfHeight;
        page->shelfX = 0;
        page->shelfHeight = 0;
    }
    if (page->shelfY + height + 2 * kPadding > kPageSize) {
        AddPage();
        page = &_pages.back();
    }
    pageIndex = static_cast<int>(_pages.size()) - 1;
    x = page->shelfX + kPadding;
    y = page->shelfY + kPadding;
    page->shelfX += width + 2 * kPadding;
    page->shelfHeight = std::max(page->shelfHeight, height + 2 * kPadding);
    return true;
}

GlyphImage UiFonts::Rasterise(Face& face, int pixelSize, char32_t codepoint) {
    GlyphImage glyph;
    // Must precede the load, since another size may have used the face last. Each early return
    // below yields a default GlyphImage with nothing drawn.
    face.SetPixelSize(pixelSize);
    if (FT_Load_Char(face.face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
    const FT_Bitmap& bitmap = face.face->glyph->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w == 0 || h == 0) return glyph;
    int pageIndex = 0, x = 0, y = 0;
    if (!Reserve(w, h, pageIndex, x, y)) return glyph;
    // Fetched after Reserve, which may have added the page.
    Page& page = _pages[pageIndex];
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Rows are pitch bytes apart, which can be more than the width. The bitmap belongs to
            // the face and is overwritten by the next load, so it is copied now.
            const auto coverage = bitmap.buffer[row * bitmap.pitch + col];
            page.rgba[(static_cast<std::size_t>(y + row) * kPageSize + x + col) * 4 + 3] = coverage;
        }
    page.dirty = true;
    const float inv = 1.0f / kPageSize;
    glyph.page = pageIndex;
    glyph.uvMin = glm::vec2(x, y) * inv;
    glyph.uvMax = glm::vec2(x + w, y + h) * inv;
    glyph.size = {w, h};
    glyph.bearing = {face.face->glyph->bitmap_left, face.face->glyph->bitmap_top};
    return glyph;
}

TextureHandle UiFonts::PageTexture(int page) const {
    return page >= 0 && page < static_cast<int>(_pages.size()) ? _pages[page].texture : 0;
}

// Sends each changed page whole, once, however many glyphs were added. Call it after the frame's
// last Glyph request; glyphs rendered later stay invisible until the next call.
void UiFonts::UploadChangedPages(UiBatch& batch) {
    for (Page& page : _pages)
        if (page.dirty) {
            batch.UpdateTexture(page.texture, page.rgba);
            page.dirty = false;
        }
}

}  // namespace tavrill

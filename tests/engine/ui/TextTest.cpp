/*
 * Checks text from measuring to drawing: preferred sizes, alignment, wrapping, best fit, the
 * shared glyph atlas and what happens without a font. Measurements are read straight from the Text
 * and follow its setters without a frame, while atlas uploads, pixel snapping and page splitting
 * are read from the batch after a draw. Expected values are built from font metrics and ratios, so
 * they do not depend on particular glyph widths.
 */
#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFonts.h"
#include "tests/support/LogCapture.h"

using namespace tavrill;
using namespace tavrill::test;

namespace {

class TextTest : public UiFixture {
protected:
    Text* Label(const char* content, glm::vec2 size = {600, 200}) {
        auto* rect = Element("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        Text* text = rect->GetGameObject()->AddComponent<Text>();
        text->SetContent(content);
        text->SetFontSize(40);
        return text;
    }
};

TEST_F(TextTest, WidthGrowsWithTheTextAndTheSize) {
    Text* text = Label("+1");
    const float one = text->PreferredWidth();
    text->SetContent("+12");
    const float two = text->PreferredWidth();
    text->SetContent("+12345");
    const float five = text->PreferredWidth();
    EXPECT_GT(one, 0.0f);
    EXPECT_GT(two, one);
    // "+12345" has three digits more than "+12", and two - one is the advance of a single digit.
    EXPECT_NEAR(five - two, 3 * (two - one), 0.5f);  // digits share one advance
    text->SetFontSize(80);
    EXPECT_NEAR(text->PreferredWidth(), 2 * five, 0.01f);
    text->SetContent("1.2K\n+12");
    EXPECT_NEAR(text->PreferredHeight(), 2 * UiFonts::Current().Metrics(FontStyle::Regular, 80).lineHeight, 0.01f);
    EXPECT_GT(text->PreferredWidth(), 0.0f);
}

// The anchor values run row by row from the upper left, so the remainder by 3 picks the column and
// the quotient the row: 5 is column 2, row 1, the right of the middle row.
TEST_F(TextTest, NineAnchorsPlaceTheBlockInsideTheRect) {
    Text* text = Label("1.2K");
    const float width = text->PreferredWidth();
    const auto metrics = UiFonts::Current().Metrics(FontStyle::Regular, 40);
    const UiRect rect = text->GetRectTransform()->Rect();  // 600 x 200 about the centre
    const float lefts[3] = {rect.min.x, -width / 2, rect.Max().x - width};
    // Baselines from top to bottom. The descender counts as a positive depth, so a line is
    // ascender + descender tall; centred on 0 its top is at half of that, and the baseline lies
    // one ascender lower.
    const float baselines[3] = {rect.Max().y - metrics.ascender,
                                (metrics.ascender + metrics.descender) / 2 - metrics.ascender,
                                rect.min.y + metrics.descender};
    for (int anchor = 0; anchor < 9; ++anchor) {
        text->SetAlignment(static_cast<TextAnchor>(anchor));
        const auto layout = text->Layout();
        ASSERT_EQ(layout.glyphs.size(), 4u);
        EXPECT_NEAR(layout.glyphs[0].pen.x, lefts[anchor % 3], 0.01f) << anchor;
        EXPECT_NEAR(layout.glyphs[0].pen.y, baselines[anchor / 3], 0.01f) << anchor;
    }
}

TEST_F(TextTest, WrapsAtSpacesAndBestFitShrinksToTheRect) {
    Text* text = Label("Chop trees to get logs", {260, 300});
    text->SetAlignment(TextAnchor::UpperLeft);
    auto layout = text->Layout();
    EXPECT_LE(layout.size.x, 260.0f);
    const float firstLine = layout.glyphs.front().pen.y;
    // Layout y runs up, so a later line has a smaller pen y.
    EXPECT_LT(layout.glyphs.back().pen.y, firstLine);  // "logs" went to a later line

    // With no spaces and no wrapping, shrinking the font is the one way left to fit 260 units.
    text->SetWrap(false);
    text->SetContent("1234567890");
    text->SetBestFit(true, 10, 100);
    const float fitted = text->ResolvedFontSize();
    EXPECT_LT(fitted, 100.0f);
    EXPECT_GE(fitted, 10.0f);
    text->SetFontSize(fitted);
    EXPECT_LE(text->PreferredWidth(), 260.0f);
    // One size larger must already overflow, which rules out a fit that is small enough but
    // needlessly small.
    text->SetFontSize(fitted + 1);
    EXPECT_GT(text->PreferredWidth(), 260.0f);  // the largest size that fits
}

TEST_F(TextTest, TheGlyphAtlasIsUploadedOnlyWhenGlyphsAreAdded) {
    Text* text = Label("+12");
    text->SetOutlineWidth(2.0f);
    const auto triangles = Draw();
    EXPECT_EQ(triangles.size(), 3u * 2u * 9u);  // three glyphs, eight outline copies and the fill
    UiFonts& fonts = UiFonts::Current();
    ASSERT_EQ(fonts.PageCount(), 1u);
    const UiTexture* page = UiBatch::Current().Texture(fonts.PageTexture(0));
    ASSERT_NE(page, nullptr);
    // The version stands for uploads: it must hold still while the atlas has the glyphs needed and
    // rise by one when a frame adds some.
    const auto version = page->version;
    EXPECT_EQ(UiBatch::Current().Commands().back().texture, fonts.PageTexture(0));

    text->SetContent("1.2K");  // printable ASCII of a size is rasterised together
    Draw();
    Draw();
    EXPECT_EQ(page->version, version);
    // The multiplication sign lies outside ASCII, so it was not in the set already made and costs
    // one upload; the frame after it costs none.
    text->SetContent("5×");
    Draw();
    EXPECT_EQ(page->version, version + 1);
    Draw();
    EXPECT_EQ(page->version, version + 1);
    text->SetFontSize(64);  // a new size: its set goes in once
    Draw();
    EXPECT_EQ(page->version, version + 2);
}

TEST_F(TextTest, UnrotatedScreenTextLandsOnWholePixels) {
    Text* text = Label("+12 coins");
    text->GetRectTransform()->SetAnchoredPosition({0.3f, 0.7f});
    // Counts vertices more than a thousandth of a pixel away from a whole one on either axis.
    auto offGrid = [] {
        int count = 0;
        for (const UiVertex& v : UiBatch::Current().Vertices())
            count += std::abs(v.position.x - std::round(v.position.x)) > 1e-3f ||
                     std::abs(v.position.y - std::round(v.position.y)) > 1e-3f;
        return count;
    };
    Draw();
    EXPECT_EQ(offGrid(), 0);
    // Turned glyph edges no longer follow the pixel grid, and rounding their corners would make
    // the text jitter as it turns.
    text->GetRectTransform()->SetRotationDegrees(10.0f);  // a wobble tween: left smooth
    Draw();
    EXPECT_GT(offGrid(), 0);
}

TEST_F(TextTest, HugeTextSpreadOverAtlasPagesIsDrawnWhole) {
    Text* title = Label("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {1000, 1000});
    title->SetWrap(false);
    title->SetFontSize(300);
    const auto triangles = Draw();
    EXPECT_EQ(triangles.size(), 26u * 2u);
    EXPECT_GT(UiFonts::Current().PageCount(), 1u);
    // A draw command carries one texture, so glyphs from more than one page need more than one
    // command.
    EXPECT_GT(UiBatch::Current().Commands().size(), 1u);
    for (const UiDrawCommand& command : UiBatch::Current().Commands()) EXPECT_NE(command.texture, 0u);
}

TEST_F(TextTest, AMissingFontLogsAndDrawsNothing) {
    LogCapture log;
    // Set before the label exists, so no font has been loaded for it from the usual place.
    UiFonts::Current().SetFontDirectory("/nonexistent");
    Text* text = Label("+12");
    EXPECT_TRUE(Draw().empty());
    EXPECT_EQ(text->PreferredWidth(), 0.0f);
    EXPECT_FALSE(UiFonts::Current().IsAvailable(FontStyle::Regular));
    // Drawing, measuring and the availability check all ask for the font, yet the failure is
    // logged once and not at every request.
    EXPECT_EQ(
        std::count_if(log.lines.begin(), log.lines.end(), [](auto& l) { return l.find("DejaVuSans.ttf") != l.npos; }),
        1);
}

}  // namespace

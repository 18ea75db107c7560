#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/IconAtlas.h"

using namespace tavrill;

namespace {

class IconAtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { image = new IconAtlasImage(RasteriseIconAtlas(64)); }
    static void TearDownTestSuite() { delete image; }
    static int Alpha(int x, int y) { return image->rgba[(static_cast<std::size_t>(y) * image->width + x) * 4 + 3]; }
    static IconAtlasImage* image;
};
IconAtlasImage* IconAtlasTest::image = nullptr;

TEST_F(IconAtlasTest, EveryIconIsDrawnInsideItsOwnCell) {
    for (std::size_t i = 0; i < kUiIconCount; ++i) {
        const auto icon = static_cast<UiIcon>(i);
        const glm::ivec4 cell = image->cells[i];
        int covered = 0;
        for (int y = cell.y; y < cell.y + cell.w; ++y)
            for (int x = cell.x; x < cell.x + cell.z; ++x) covered += Alpha(x, y) > 128;
        EXPECT_GT(covered, cell.z * cell.w / 8) << IconName(icon);
        if (icon == UiIcon::Panel || icon == UiIcon::Circle) continue;  // these fill their cells
        // A clear frame, so filtering never pulls a neighbour in.
        for (int k = 0; k < cell.z; ++k) {
            EXPECT_EQ(Alpha(cell.x + k, cell.y), 0) << IconName(icon);
            EXPECT_EQ(Alpha(cell.x + k, cell.y + cell.w - 1), 0) << IconName(icon);
            EXPECT_EQ(Alpha(cell.x, cell.y + k), 0) << IconName(icon);
            EXPECT_EQ(Alpha(cell.x + cell.z - 1, cell.y + k), 0) << IconName(icon);
        }
        EXPECT_EQ(IconByName(IconName(icon)), icon);
    }
    EXPECT_FALSE(IconByName("dragon").has_value());
}

TEST_F(IconAtlasTest, ThePanelStretchesOnlyWhereItIsFlat) {
    Engine engine;
    const UiSprite panel = UiIcons::Current().Sprite(UiIcon::Panel);
    const glm::ivec4 cell = image->cells[static_cast<std::size_t>(UiIcon::Panel)];
    const float border = panel.border.x * static_cast<float>(cell.z) / panel.pixelSize.x;  // at this cell size
    // Inside the 9-slice border lines the panel is solid: stretching the
    // edges and the centre keeps the rounded corners intact.
    for (int k = static_cast<int>(border); k < cell.z - static_cast<int>(border); ++k) {
        EXPECT_EQ(Alpha(cell.x + k, cell.y + cell.w / 2), 255);
        EXPECT_EQ(Alpha(cell.x + cell.z / 2, cell.y + k), 255);
        EXPECT_EQ(Alpha(cell.x + k, cell.y + 1), Alpha(cell.x + cell.z / 2, cell.y + 1));
    }
    EXPECT_LT(Alpha(cell.x, cell.y), 40);  // the corner itself is rounded away
    const UiTexture* texture = UiBatch::Current().Texture(panel.texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_NEAR(panel.uvMin.x * texture->width, cell.x * 2, 1e-3f);  // the service draws at 128 pixels a cell
    EXPECT_NEAR((panel.uvMax.y - panel.uvMin.y) * texture->height, 128, 1e-3f);
}

}  // namespace

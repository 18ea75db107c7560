/*
 * Draws Image components and checks the triangles that come out: total area, bounds, angles and
 * texture coordinates. Each test changes the settings of one image and draws again, so settings
 * not touched carry over from the case before. Area proves how much is covered, and the other
 * checks prove which part, since a fill from the wrong side would have the same area.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/math/MathUtil.h"

using namespace tavrill;
using namespace tavrill::test;

namespace {

// Box takes its centre with y measured upwards, while the drawn vertices have y growing downwards:
// on a 1920-high screen, 1420 becomes 500.
class ImageTest : public UiFixture {
protected:
    // A 200x200 box centred at screen (500, 500).
    Image* Square() { return Box("fill", {500, 1420}, {200, 200}); }
};

TEST_F(ImageTest, LinearFillsCoverTheirFractionFromTheOrigin) {
    // A bottom fill of 0.75 covers 150 of the 200 units, from screen y 450 down to 600.
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        glm::vec2 min, max;  // screen bounds of the covered part
    } cases[] = {
        {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {400, 400}, {450, 600}},
        {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {550, 400}, {600, 600}},
        {FillMethod::Vertical, FillOrigin::Bottom, 0.75f, {400, 450}, {600, 600}},
        {FillMethod::Vertical, FillOrigin::Top, 0.5f, {400, 400}, {600, 500}},
    };
    Image* image = Square();
    image->SetType(ImageType::Filled);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(c.amount);
        const auto triangles = Draw();
        EXPECT_NEAR(TotalArea(triangles), 200 * 200 * c.amount, 0.5f);
        glm::vec2 min(1e9f), max(-1e9f);
        for (auto& t : triangles)
            for (glm::vec2 p : {t.a, t.b, t.c}) {
                min = glm::min(min, p);
                max = glm::max(max, p);
            }
        EXPECT_NEAR(min.x, c.min.x, 0.01f);
        EXPECT_NEAR(min.y, c.min.y, 0.01f);
        EXPECT_NEAR(max.x, c.max.x, 0.01f);
        EXPECT_NEAR(max.y, c.max.y, 0.01f);
    }
}

// Angle of a screen point around the centre, clockwise from straight up, 0..360.
float ClockAngle(glm::vec2 p) {
    // Screen y grows downwards, so it is negated to make straight up the zero direction. A point
    // at (600, 500) gives atan2(100, 0) = 90 degrees; one at (400, 500) gives -90, shifted to 270.
    const glm::vec2 d = p - glm::vec2(500, 500);
    float angle = std::atan2(d.x, -d.y) * Math::kRad2Deg;
    return angle < 0.0f ? angle + 360.0f : angle;
}

TEST_F(ImageTest, RadialFillSweepsItsAngleFromTheTop) {
    Image* image = Square();
    image->SetType(ImageType::Filled);
    image->SetFillMethod(FillMethod::Radial360);
    image->SetFillOrigin(FillOrigin::Top);
    // Exact areas of a square swept from its top middle: each 45 degrees is an eighth.
    struct Case {
        float amount;
        bool clockwise;
        float area;
    } cases[] = {
        {0.125f, true, 40000 / 8.0f}, {0.25f, true, 40000 / 4.0f},
        {0.6f, true, 0.0f},           {0.0625f, true, 100 * 100 * std::tan(22.5f * Math::kDeg2Rad) / 2},
        {0.25f, false, 40000 / 4.0f}, {0.0f, true, 0.0f},
        {1.0f, true, 40000.0f},
    };
    // The first 180 degrees cover half the square. The other 36 form a right triangle from the
    // bottom middle with legs 100 and 100 * tan(36), which brings the total to about 23633.
    cases[2].area = 40000 * 0.5f + 100 * 100 * std::tan(36.0f * Math::kDeg2Rad) / 2;  // 216 degrees
    for (const Case& c : cases) {
        image->SetFillAmount(c.amount);
        image->SetFillClockwise(c.clockwise);
        const auto triangles = Draw();
        EXPECT_NEAR(TotalArea(triangles), c.area, 1.0f) << c.amount;
        // An empty fill has no triangles to index below, and a full one has no edge where the
        // sweep ends.
        if (c.amount <= 0.0f || c.amount >= 1.0f) continue;
        // Every rim vertex lies within the swept angle, and the sweep reaches its end.
        const float sweep = c.amount * 360.0f;
        float reached = 0.0f;
        for (auto& t : triangles)
            for (glm::vec2 p : {t.b, t.c}) {
                float angle = ClockAngle(p);
                // Mirrors the angle so that both directions use the same limits. Straight up stays
                // 0, because 360 - 0 would look like a full turn and exceed the sweep.
                if (!c.clockwise) angle = angle == 0.0f ? 0.0f : 360.0f - angle;
                EXPECT_LE(angle, sweep + 0.01f) << c.amount;
                reached = std::max(reached, angle);
            }
        EXPECT_NEAR(reached, sweep, 0.01f) << c.amount;
        // Counter-clockwise fills go left of the top first.
        const bool goesLeft = triangles[0].c.x < 500.0f || triangles[0].b.x < 500.0f;
        EXPECT_EQ(goesLeft, !c.clockwise) << c.amount;
    }
}

TEST_F(ImageTest, SlicedCornersKeepTheirSizeAndPreserveAspectCentres) {
    Image* image = Square();
    UiSprite panel;
    panel.pixelSize = {64, 64};
    panel.border = {16, 16, 16, 16};
    image->SetSprite(panel);
    image->SetType(ImageType::Sliced);
    auto triangles = Draw();
    // Each of the nine quads is two triangles.
    ASSERT_EQ(triangles.size(), 18u);  // nine quads
    EXPECT_NEAR(TotalArea(triangles), 40000.0f, 0.5f);
    // The top-left corner quad is 16x16 units with the sprite's corner uvs.
    const auto v = UiBatch::Current().Vertices();
    bool foundCorner = false;
    for (const UiVertex& vertex : v)
        if (std::abs(vertex.position.x - 416) < 0.01f && std::abs(vertex.position.y - 416) < 0.01f) {
            foundCorner = true;
            EXPECT_NEAR(vertex.uv.x, 0.25f, 1e-5f);
            EXPECT_NEAR(vertex.uv.y, 0.25f, 1e-5f);
        }
    EXPECT_TRUE(foundCorner);

    UiSprite wide;
    wide.pixelSize = {100, 50};
    image->SetSprite(wide);
    image->SetType(ImageType::Simple);
    image->SetPreserveAspect(true);
    triangles = Draw();
    // A 100x50 sprite fits the 200-unit box at twice its size, 200x100, so half the box stays
    // empty.
    EXPECT_NEAR(TotalArea(triangles), 200 * 100, 0.5f);
}

}  // namespace

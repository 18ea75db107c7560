/*
 * Checks where UI rects end up on the screen, from canvas scaling through anchors, pivots, nesting
 * and rotation to world-space canvases seen by a camera. The tests set up a canvas and elements,
 * then compare positions asked of the rects, and in two tests the drawn batch, with figures worked
 * out by hand. Screen size and camera are set on the shared UiSystem, so they have to be in place
 * before a rect is asked for its screen position. Canvas y runs up while screen y runs down, which
 * is why many expected values are subtracted from 1920.
 */
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "UiFixture.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/UiEventSystem.h"

using namespace tavrill;
using namespace tavrill::test;

namespace {

class LayoutTest : public UiFixture {};

// Both axes are checked without stopping the test. A failure is reported at these lines, not at
// the caller's, so the label is what tells one call from another.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

// The cases fit a reference of 1080x1920, with match 0 following the width, 1 the height, and
// values between blending the ratios as powers. For 2160x960 at 0.5 that is sqrt(2) * sqrt(0.5) =
// 1; a plain average would give 1.25.
TEST_F(LayoutTest, ScaleFactorFollowsWidthHeightOrTheirLogBlend) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{540, 1920}, 0.0f, 0.5f},
        {{540, 1920}, 1.0f, 1.0f},
        {{2160, 960}, 0.5f, 1.0f},  // twice as wide, half as tall
        {{1080, 3840}, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        UiSystem::Current().SetScreenSize(c.screen);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The canvas measures itself in units, not pixels: 540x1920 at scale 0.5 is 1080x3840
        // units.
        ExpectNear(canvas->Size(), c.screen / c.scale, "canvas size");
    }
}

TEST_F(LayoutTest, CornerAnchoredRectsStayInTheirCornersWhenTheScreenChanges) {
    // A 100x50 badge 20 units in from each corner, pivot on that corner.
    struct Corner {
        glm::vec2 anchor;
        glm::vec2 inset;
    } corners[] = {{{0, 0}, {20, 20}}, {{1, 0}, {-20, 20}}, {{0, 1}, {20, -20}}, {{1, 1}, {-20, -20}}};
    // Kept in the same order as the corners, because the loop below pairs the two by index.
    std::vector<RectTransform*> rects;
    for (const Corner& c : corners)
        rects.push_back(Element("badge", nullptr, c.anchor, c.anchor, c.anchor, c.inset, {100, 50}));

    for (glm::vec2 screen : {glm::vec2(1080, 1920), glm::vec2(540, 960), glm::vec2(1920, 1080)}) {
        UiSystem::Current().SetScreenSize(screen);
        // Asked after the screen size is set, and taken from the canvas, so the expected values
        // hold whichever way it matches width and height.
        const float s = canvas->ScaleFactor();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const auto bounds = rects[i]->ScreenRect();
            // Screen y runs down, anchors' y runs up.
            const glm::vec2 corner = {corners[i].anchor.x * screen.x, (1.0f - corners[i].anchor.y) * screen.y};
            // The two edges that meet at the anchored corner. A top anchor (y = 1) takes min.y
            // because the top of the screen has the smaller y.
            const glm::vec2 near = {corners[i].anchor.x > 0 ? bounds.max.x : bounds.min.x,
                                    corners[i].anchor.y > 0 ? bounds.min.y : bounds.max.y};
            // The absolute value folds the four inset directions into one check. On 540x960 both
            // ratios are 0.5, so the 20 units become 10 pixels.
            ExpectNear(glm::abs(near - corner), glm::vec2(20 * s), "inset from the corner");
            ExpectNear(bounds.max - bounds.min, glm::vec2(100, 50) * s, "badge size");
        }
    }
}

// With spread anchors the size delta is added to the span between them: 1080 - 20 = 1060 wide. The
// vertical anchors coincide, so the height is the delta alone, 80.
TEST_F(LayoutTest, StretchedAnchorsPivotAndNesting) {
    // A bar stretched across the top with 10-unit margins, 80 tall.
    auto* bar = Element("bar", nullptr, {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, -10}, {-20, 80});
    ExpectNear(bar->Size(), {1060, 80}, "stretched size");
    auto bounds = bar->ScreenRect();
    // The pivot is on the top edge, 10 units below the top of the canvas, so the bar covers y 10
    // to 90 on the screen.
    ExpectNear(bounds.min, {10, 10}, "bar top-left");
    ExpectNear(bounds.max, {1070, 90}, "bar bottom-right");

    // A child anchored to the bar's right edge, pivot at its own right.
    auto* icon = Element("icon", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {40, 40});
    bounds = icon->ScreenRect();
    // The bar's right edge is at 1070 and its middle at y = (10 + 90) / 2 = 50; half the icon's 40
    // units puts its top at 30.
    ExpectNear(bounds.min, {1070 - 5 - 40, 30}, "icon top-left");

    // SetSize takes the final size, not the delta. The anchors still span 1080 units, so the
    // stored width delta must make up the difference, 500 - 1080 = -580.
    bar->SetSize({500, 100});
    ExpectNear(bar->Size(), {500, 100}, "SetSize");
    ExpectNear(bar->AnchorMin(), {0, 1}, "SetSize keeps anchors");
}

// The group is made with GameObject::Create, not CreateUiElement, and the badge's anchors are
// resolved against the canvas above it: the left edge is at 1080 - 100 = 980.
TEST_F(LayoutTest, APlainGroupingObjectPassesItsParentsRectThrough) {
    GameObject* group = GameObject::Create("Group", &canvas->GetTransform());
    auto* rect = CreateUiElement("badge", &group->GetTransform());
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    rect->SetSizeDelta({100, 50});
    rect->GetGameObject()->AddComponent<Image>();
    const auto bounds = rect->ScreenRect();
    ExpectNear(bounds.min, {980, 0}, "badge under the top-right corner");
    const auto triangles = Draw();
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_NEAR(TotalArea(triangles), 100 * 50, 0.01f);
    // Ties the drawn geometry to the same place as ScreenRect, so layout and drawing agree on the
    // parent rect.
    EXPECT_NEAR(UiBatch::Current().Vertices()[0].position.x, 980, 0.01f);
}

// At half scale the 200x100 rect measures 100x50. Turned 90 degrees about its bottom-left pivot,
// its length runs from 1820 up to 1720 and its height reaches left from 100 to 50.
TEST_F(LayoutTest, RotationAndScaleComeFromTheTransformAboutThePivot) {
    auto* rect = Element("arrow", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    rect->SetRotationDegrees(90.0f);
    rect->SetLocalScale({0.5f, 0.5f, 1.0f});
    EXPECT_NEAR(rect->RotationDegrees(), 90.0f, 1e-3f);
    const auto c = rect->ScreenCorners();  // bottom-left, top-left, top-right, bottom-right
    // Pivot stays at canvas (100,100) = screen (100, 1820); the rect's +x now points up the screen.
    ExpectNear(c[0], {100, 1820}, "pivot corner");
    ExpectNear(c[3], {100, 1720}, "right edge turned up");
    ExpectNear(c[1], {50, 1820}, "top edge turned left");
}

TEST_F(LayoutTest, SetScreenPositionPutsThePivotOnThePoint) {
    // Right under the canvas (the common case, worked out without matrices)
    // and under a scaled or turned panel, from anchors and pivots off the middle.
    struct Case {
        const char* what;
        bool underPanel;
        glm::vec3 panelScale;
        float panelDegrees;
        // The one anchor serves as both minimum and maximum, so the child's size stays 10x10
        // whatever its parent measures.
        glm::vec2 anchor, pivot, anchoredPosition;
        glm::vec2 screenPoint;
    } cases[] = {
        {"under the canvas", false, {1, 1, 1}, 0.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 700}},
        {"under the canvas, off its corner", false, {1, 1, 1}, 0.0f, {1, 0}, {0.2f, 0.9f}, {-40, 25}, {120, 1500}},
        {"under a scaled panel", true, {2, 2, 1}, 0.0f, {0, 0}, {0.5f, 0.5f}, {0, 0}, {300, 700}},
        {"under a turned panel", true, {1, 1, 1}, 30.0f, {0.25f, 1}, {0, 1}, {15, -5}, {800, 400}},
    };
    for (const Case& c : cases) {
        RectTransform* parent = nullptr;
        if (c.underPanel) {
            parent = Element("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
            parent->SetLocalScale(c.panelScale);
            parent->SetRotationDegrees(c.panelDegrees);
        }
        auto* child = Element("coin", parent, c.anchor, c.anchor, c.pivot, c.anchoredPosition, {10, 10});
        child->SetScreenPosition(c.screenPoint);
        const auto corners = child->ScreenCorners();  // bottom-left, top-left, top-right, bottom-right
        // Walks from the bottom-left corner along the bottom and left edges by the pivot's
        // fractions. This holds for turned and scaled rects too, as the edges are taken from the
        // projected corners.
        const glm::vec2 pivotOnScreen =
            corners[0] + (corners[3] - corners[0]) * c.pivot.x + (corners[1] - corners[0]) * c.pivot.y;
        ExpectNear(pivotOnScreen, c.screenPoint, c.what);
    }
}

// 100x20 units at scale 0.01 are 1 by 0.2 world units. The camera shows 4 units over 400 pixels,
// so the bar covers 100x20 pixels about the centre (200, 200).
TEST_F(LayoutTest, WorldSpaceCanvasProjectsThroughTheCamera) {
    auto* world = GameObject::Create("HealthBar")->AddComponent<Canvas>();
    world->SetRenderMode(CanvasRenderMode::WorldSpace);
    world->Rect()->SetSizeDelta({100, 20});
    world->GetTransform().SetPosition({0, 0, 10});
    world->GetTransform().SetLocalScale(glm::vec3(0.01f));
    // Orthographic camera looking down +Z: x in [-2, 2] across 400 px, y in [-2, 2] over 400 px.
    UiCamera camera;
    camera.viewProjection = glm::orthoLH_ZO(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 100.0f);
    camera.viewport = {400, 400};
    UiSystem::Current().SetCamera(camera);

    const auto worldCorners = world->Rect()->WorldCorners();
    EXPECT_NEAR(worldCorners[0].x, -0.5f, 1e-4f);
    EXPECT_NEAR(worldCorners[2].y, 0.1f, 1e-4f);
    const auto bounds = world->Rect()->ScreenRect();
    ExpectNear(bounds.min, {150, 190}, "projected top-left");
    ExpectNear(bounds.max, {250, 210}, "projected bottom-right");
}

TEST_F(LayoutTest, WorldCanvasesDrawFarthestFirstBelowScreenCanvases) {
    UiSystem::Current().SetScreenSize({400, 400});
    UiCamera camera;
    camera.viewProjection = glm::perspectiveLH_ZO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                            glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    camera.viewport = {400, 400};
    UiSystem::Current().SetCamera(camera);
    // Builds a one-unit world canvas at the given depth, filled by a stretched image. All plates
    // share one sort order, which leaves distance to decide between them.
    auto plate = [&](float z, glm::vec4 color) {
        auto* world = GameObject::Create("Plate")->AddComponent<Canvas>();
        world->SetRenderMode(CanvasRenderMode::WorldSpace);
        world->SetSortOrder(100);  // sort order ranks world canvases among themselves only
        world->Rect()->SetSizeDelta({1, 1});
        world->GetTransform().SetPosition({0, 0, z});
        auto* rect = CreateUiElement("fill", &world->GetTransform());
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        Image* image = rect->GetGameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    };
    const glm::vec4 nearColor{1, 0, 0, 1}, farColor{0, 1, 0, 1}, behindColor{0, 0, 1, 1};
    // The near plate is made before the far one, so drawing in creation order would fail the
    // colour checks below.
    Image* nearPlate = plate(5, nearColor);
    plate(10, farColor);
    plate(-5, behindColor);
    Image* overlay = Box("overlay", {20, 20}, {20, 20});  // the fixture's screen canvas

    const auto triangles = Draw();
    const auto vertices = UiBatch::Current().Vertices();
    // Three quads of two triangles remain. Each has four vertices, so vertices 0, 4 and 8 start
    // the far plate, the near plate and the overlay.
    ASSERT_EQ(triangles.size(), 6u);  // the canvas behind the camera is not drawn
    EXPECT_EQ(vertices[0].color, farColor);
    EXPECT_EQ(vertices[4].color, nearColor);
    EXPECT_EQ(vertices[8].color, overlay->Color());
    // The near plate is 1 unit wide at distance 5: tan(30 degrees) * 5 units fill half the view.
    const float halfWidth = 0.5f / (5.0f * std::tan(glm::radians(30.0f))) * 200.0f;
    const auto bounds = nearPlate->GetRectTransform()->ScreenRect();
    // tan(30 degrees) * 5 is about 2.89, so half the plate covers 0.5 / 2.89 * 200, about 34.6
    // pixels.
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 2 * halfWidth, 0.1f);
    // Both visible plates cover the centre; the nearer one, drawn later, takes the hit.
    EXPECT_EQ(UiEventSystem::Current().Raycast({200, 200}), nearPlate);
    // One pixel beyond the near plate's edge. The far plate looks half as wide and does not reach
    // here either.
    EXPECT_EQ(UiEventSystem::Current().Raycast({200 + halfWidth + 1, 200}), nullptr);
}

}  // namespace

/*
 * Draws the interface's icons from distance-field shapes into one grid image and hands them out as
 * sprites. Drawers work in a square of 100 design units with y growing downwards; all but the
 * panel and the circle list coloured layers and leave Paint to put an ink outline beneath them.
 * RasteriseIconAtlas runs the drawers in UiIcon order, one cell each. UiIcons does that on first
 * use, uploads the result as a texture and cuts sprites from it by cell.
 */
#include "engine/ui/IconAtlas.h"

#include <cmath>
#include <functional>

#include "engine/math/MathUtil.h"
#include "engine/ui/SdfCanvas.h"

namespace tavrill {
namespace {

using namespace Sdf;
using V = glm::vec2;

// Rows, image width and sprite coordinates all follow from this, so changing it only rearranges
// the cells.
constexpr int kColumns = 6;
constexpr float kOutline = 4.0f;  // design units around every icon's silhouette
const glm::vec4 kInk{0.13f, 0.09f, 0.08f, 1.0f};

// Palette shared by the icons so they read as one set.
const glm::vec4 kGold{1.0f, 0.76f, 0.16f, 1.0f};
const glm::vec4 kGoldDark{0.82f, 0.52f, 0.08f, 1.0f};
const glm::vec4 kSteel{0.8f, 0.84f, 0.9f, 1.0f};
const glm::vec4 kSteelDark{0.52f, 0.56f, 0.63f, 1.0f};
const glm::vec4 kWood{0.66f, 0.4f, 0.19f, 1.0f};
const glm::vec4 kWoodDark{0.44f, 0.25f, 0.11f, 1.0f};
const glm::vec4 kRed{0.92f, 0.18f, 0.2f, 1.0f};
const glm::vec4 kWhite{0.98f, 0.98f, 0.98f, 1.0f};
// Its alpha is under the 0.99 that Paint asks for, so a shine never adds to an icon's outline.
const glm::vec4 kShine{1.0f, 1.0f, 1.0f, 0.55f};

// One coloured shape of an icon. Layers are filled in list order, so a later one covers those
// before it.
struct Layer {
    Shape shape;
    glm::vec4 color;
    bool shaded = true;
};

// The dark outline of the whole silhouette first, then the layers in order.
void Paint(SdfCanvas& c, const std::vector<Layer>& layers) {
    // Only near-opaque layers form the silhouette. They are joined before being grown by kOutline,
    // so ink shows around the outer edge and inside holes but not where two layers overlap.
    std::vector<Shape> all;
    for (const Layer& p : layers)
        if (p.color.a >= 0.99f) all.push_back(p.shape);
    c.Fill(Rounded(Union(all), kOutline), kInk, false);
    for (const Layer& p : layers) c.Fill(p.shape, p.color, p.shaded);
}

// The shaft comes first so that the fletching and the head are painted over it.
std::vector<Layer> ArrowLayers(const ArrowPieces& arrow) {
    return {{arrow.shaft, kWood}, {arrow.fletching, kRed}, {arrow.head, kSteel}};
}

void Append(std::vector<Layer>& to, const std::vector<Layer>& layers) {
    to.insert(to.end(), layers.begin(), layers.end());
}

// The points describe an upright sword around (50, 52). They are scaled about that centre and
// moved to the pivot, then each finished shape is turned about the pivot. With scale 0.92 and
// pivot (50, 52), the tip at y = 6 lands at 52 - 46 * 0.92 = 9.68 before the turn. The corner
// radii of the boxes are not scaled.
std::vector<Layer> SwordLayers(V pivot, float degrees, float scale) {
    auto at = [&](V p) { return pivot + (p - V(50, 52)) * scale; };
    auto place = [&](Shape s) { return Rotated(std::move(s), pivot, degrees); };
    return {
        {place(Polygon({at({50, 6}), at({58, 18}), at({58, 64}), at({42, 64}), at({42, 18})})), kSteel},
        {place(Capsule(at({50, 20}), at({50, 60}), 1.6f * scale)), kSteelDark},
        {place(Box(at({50, 67}), V(17, 4.5f) * scale, 2.0f)), kGold},
        {place(Box(at({50, 80}), V(4.5f, 9) * scale, 1.0f)), kWoodDark},
        {place(Circle(at({50, 92}), 6.0f * scale)), kGold},
    };
}

// Two round lobes joined to a pointed polygon. The polygon's side corners lie just inside the
// lobes, (15.6, 45) being about 18.8 from (33, 38) against a radius of 19, so no gap opens at the
// joins. Its top point (50, 36) lies inside both lobes, which leaves the notch to the circles, at
// about y = 29.5.
Shape HeartShape(V center, float size) {
    auto at = [&](V p) { return center + (p - V(50, 52)) * size; };
    const float r = 19.0f * size;
    return Union({Circle(at({33, 38}), r), Circle(at({67, 38}), r),
                  Polygon({at({15.6f, 45}), at({50, 86}), at({84.4f, 45}), at({50, 36})})});
}

void DrawCoin(SdfCanvas& c) {
    Paint(c, {
                 {Circle({50, 50}, 42), kGold},
                 {Ring({50, 50}, 33, 3.5f), kGoldDark},
                 {Rounded(Star({50, 52}, 5, 17, 7.5f), 1.5f), kGoldDark},
                 {Rotated(Ellipse({33, 30}, {9, 4.5f}), {33, 30}, -40), kShine, false},
             });
}

void DrawLog(SdfCanvas& c) {
    const V center{44, 56};
    const float tilt = -25.0f;
    auto place = [&](Shape s) { return Rotated(std::move(s), center, tilt); };
    // The box's centre plus its half width, 44 + 32. The cut face drawn here shares the box's half
    // height of 19, so the two edges meet; move one and the other must follow.
    const V end{76, 56};  // right end before the tilt
    Paint(c, {
                 {place(Box(center, {32, 19}, 5)), kWood},
                 {place(Capsule({18, 48}, {58, 48}, 1.8f)), kWoodDark},
                 {place(Capsule({26, 60}, {66, 60}, 1.8f)), kWoodDark},
                 {place(Capsule({14, 67}, {40, 67}, 1.6f)), kWoodDark},
                 {place(Ellipse(end, {10, 19})), {0.95f, 0.78f, 0.52f, 1.0f}},
                 {place(Subtract(Ellipse(end, {6.5f, 12.5f}), Ellipse(end, {4.5f, 9.5f}))), {0.76f, 0.53f, 0.3f, 1}},
                 {place(Ellipse(end, {2, 4})), {0.76f, 0.53f, 0.3f, 1.0f}},
             });
}

void DrawStone(SdfCanvas& c) {
    const glm::vec4 grey{0.62f, 0.64f, 0.69f, 1.0f};
    Paint(c, {
                 {Rounded(Polygon({{22, 72}, {16, 50}, {32, 28}, {58, 20}, {80, 34}, {86, 60}, {70, 80}, {40, 84}}), 3),
                  grey},
                 {Rounded(Polygon({{28, 46}, {36, 32}, {57, 26}, {52, 42}}), 1.5f), {0.83f, 0.85f, 0.89f, 1.0f}},
                 {Rounded(Polygon({{62, 70}, {78, 56}, {80, 64}, {68, 76}}), 1.0f), {0.47f, 0.49f, 0.54f, 1.0f}},
                 {Capsule({52, 42}, {62, 58}, 1.3f), {0.45f, 0.47f, 0.52f, 1.0f}},
             });
}

void DrawKey(SdfCanvas& c) {
    // The key is laid out level and turned afterwards. Its highlight is opaque and so joins the
    // silhouette, but at 47.5 give or take 1.3 it stays within the shaft's 44.5 to 55.5 and moves
    // no edge.
    auto place = [](Shape s) { return Rotated(std::move(s), {50, 50}, 45); };
    Paint(c, {
                 {place(Union({Ring({26, 50}, 14, 10), Capsule({38, 50}, {88, 50}, 5.5f), Box({75, 61}, {4, 8}, 1),
                               Box({85, 59}, {3.5f, 6}, 1)})),
                  kGold},
                 {place(Capsule({44, 47.5f}, {84, 47.5f}, 1.3f)), {1.0f, 0.92f, 0.6f, 1.0f}, false},
             });
}

void DrawHeart(SdfCanvas& c) {
    Paint(c, {
                 {HeartShape({50, 52}, 1.0f), kRed},
                 {Rotated(Ellipse({31, 34}, {8, 5}), {31, 34}, -35), kShine, false},
             });
}

void DrawSword(SdfCanvas& c) { Paint(c, SwordLayers({50, 52}, 45, 1.0f)); }

void DrawShield(SdfCanvas& c) {
    std::vector<V> outline{{16, 14}, {84, 14}};
    // The right side curves from (84, 44) to the point at (50, 90). Squaring t keeps it steep at
    // first and pulls it inwards later: halfway down, x is 75.5, not 67.
    for (int i = 0; i <= 10; ++i) {
        const float t = static_cast<float>(i) / 10.0f;
        outline.push_back({84.0f - 34.0f * t * t, 44.0f + 46.0f * t});
    }
    // The mirrored left side is added from the point upwards, so the outline keeps running one way
    // round.
    for (int i = 10; i >= 0; --i) {
        const float t = static_cast<float>(i) / 10.0f;
        outline.push_back({16.0f + 34.0f * t * t, 44.0f + 46.0f * t});
    }
    // A positive amount grows the shape and rounds its corners, a negative one shrinks it. The
    // blue field is this shape drawn in by 7, which leaves a steel rim of that width.
    Shape shield = Rounded(Polygon(outline), 2);
    Paint(c, {
                 {shield, kSteel},
                 {Rounded(shield, -7), {0.2f, 0.43f, 0.88f, 1.0f}},
                 {Box({50, 47}, {4.5f, 24}, 1), kGold},
                 {Box({50, 38}, {17, 4.5f}, 1), kGold},
             });
}

void DrawBow(SdfCanvas& c) {
    auto place = [](Shape s) { return Rotated(std::move(s), {50, 50}, -45); };
    // Half the length of the string. It hangs at x = 50, 12 from the centre of the limb's circle
    // of radius 40, so its ends meet the limb about 38.2 above and below the middle. The box
    // around x = 31 ends at x = 50 too, keeping only the part of the ring on the limb's side of
    // the string.
    const float reach = std::sqrt(40.0f * 40.0f - 12.0f * 12.0f);
    std::vector<Layer> layers{
        {place(Capsule({50, 50 - reach}, {50, 50 + reach}, 1.2f)), {0.96f, 0.93f, 0.82f, 1.0f}, false},
        {place(Intersect(Ring({62, 50}, 40, 7), Box({31, 50}, {19, 46}))), kWood},
        {place(Box({22.5f, 50}, {4.5f, 8}, 1.5f)), kWoodDark},
    };
    Append(layers, ArrowLayers(Arrow({40, 50}, {92, 50}, 2.2f, 13, 13)));
    // The first three layers were turned when they were built, so only the arrow's are turned
    // here. A layer added to the bow's list must raise this starting index, or it is turned twice.
    for (std::size_t i = 3; i < layers.size(); ++i) layers[i].shape = place(layers[i].shape);
    Paint(c, layers);
}

void DrawAxe(SdfCanvas& c) {
    // The circle gives the wedge its curved cutting edge, reaching x = 84. The bright ring below
    // is cut by the same wedge, so the polygons must change together.
    Shape blade = Intersect(Circle({44, 32}, 40), Polygon({{56, 18}, {86, 4}, {86, 62}, {56, 44}}));
    Paint(c, {
                 {Capsule({41, 88}, {52, 12}, 5), kWood},
                 {blade, kSteel},
                 {Intersect(Ring({44, 32}, 37, 5), Polygon({{56, 18}, {86, 4}, {86, 62}, {56, 44}})),
                  {0.95f, 0.97f, 1.0f, 1.0f}},
                 {Box({53, 31}, {8, 13}, 2), kSteelDark},
             });
}

void DrawPickaxe(SdfCanvas& c) {
    // Each arm is two tapered capsules that share a joint and its radius of 5.5, so the head
    // narrows from 7.5 to 1.2 around the bend without a step.
    const V center{64, 26};
    Paint(c, {
                 {Capsule({25, 86}, center, 4.8f), kWood},
                 {TaperedCapsule(center, {81.2f, 39.8f}, 7.5f, 5.5f), kSteel},
                 {TaperedCapsule({81.2f, 39.8f}, {91.7f, 56.3f}, 5.5f, 1.2f), kSteel},
                 {TaperedCapsule(center, {44.6f, 15.6f}, 7.5f, 5.5f), kSteel},
                 {TaperedCapsule({44.6f, 15.6f}, {25.3f, 12.3f}, 5.5f, 1.2f), kSteel},
                 {Rotated(Box(center, {6, 8}, 2), center, 34), kSteelDark},
             });
}

void DrawStar(SdfCanvas& c) {
    Paint(c, {
                 {Rounded(Star({50, 54}, 5, 42, 18), 3), kGold},
                 {Rounded(Star({50, 54}, 5, 22, 10), 1.5f), {1.0f, 0.9f, 0.45f, 1.0f}},
             });
}

void DrawLock(SdfCanvas& c) {
    // The shackle is the upper part of a ring of radius 19, continued by legs at x = 50 - 19 and
    // 50 + 19. The legs run down to y = 50, past the body's top edge at 44, so the body covers
    // their ends.
    const glm::vec4 hole{0.3f, 0.18f, 0.05f, 1.0f};
    Paint(c, {
                 {Union({Intersect(Ring({50, 38}, 19, 8), Box({50, 26}, {30, 16})), Capsule({31, 38}, {31, 50}, 4),
                         Capsule({69, 38}, {69, 50}, 4)}),
                  kSteel},
                 {Box({50, 66}, {30, 22}, 6), kGold},
                 {Union(Circle({50, 61}, 6.5f), Rounded(Polygon({{46.5f, 62}, {53.5f, 62}, {56, 77}, {44, 77}}), 1)),
                  hole, false},
             });
}

void DrawGear(SdfCanvas& c) {
    std::vector<Shape> teeth{Circle({50, 50}, 29)};
    // Eight teeth at 45 degree steps. Before its turn a tooth spans 25.5 to 40.5 from the centre,
    // so its foot is sunk in the disc of radius 29 and no gap shows.
    for (int i = 0; i < 8; ++i) teeth.push_back(Rotated(Box({50, 17}, {7, 7.5f}, 2.5f), {50, 50}, i * 45.0f));
    Paint(c, {
                 {Subtract(Union(teeth), Circle({50, 50}, 11)), {0.62f, 0.66f, 0.72f, 1.0f}},
                 {Ring({50, 50}, 20, 3), kSteelDark},
             });
}

void DrawPause(SdfCanvas& c) {
    Paint(c, {
                 {Box({34, 50}, {10, 30}, 4), kWhite},
                 {Box({66, 50}, {10, 30}, 4), kWhite},
             });
}

void DrawMultishot(SdfCanvas& c) {
    std::vector<Layer> layers;
    const V tail{50, 92};
    for (V tip : {V(17, 24), V(83, 24), V(50, 8)}) {
        // The arrows start 6 units along their own directions, so their tails fan out instead of
        // sharing one point.
        const V dir = glm::normalize(tip - tail);
        Append(layers, ArrowLayers(Arrow(tail + dir * 6.0f, tip, 2.3f, 15, 15)));
    }
    Paint(c, layers);
}

// Dashes from a to b, `count` of them with gaps between.
void AddDashes(std::vector<Layer>& layers, V a, V b, int count, float radius, const glm::vec4& color) {
    // The line is divided into `count` dashes and count - 1 gaps of equal length. Three dashes
    // give a step of 1/5 and cover 0 to 0.2, 0.4 to 0.6 and 0.8 to 1. Round caps lengthen the
    // dashes by the radius at both ends, so the gaps look shorter than that.
    const float step = 1.0f / (static_cast<float>(count) * 2.0f - 1.0f);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * 2.0f * step;
        layers.push_back({Capsule(Math::Lerp(a, b, t), Math::Lerp(a, b, t + step), radius), color});
    }
}

const glm::vec4 kTrail{1.0f, 0.86f, 0.3f, 1.0f};

// The arrow jumps from one enemy to the next.
void DrawRicochet(SdfCanvas& c) {
    std::vector<Layer> layers;
    const V targets[3] = {{18, 78}, {48, 24}, {82, 76}};
    for (const V& t : targets) {
        layers.push_back({Circle(t, 11), kRed});
        layers.push_back({Ring(t, 5.5f, 3.5f), kWhite, false});
    }
    // The offsets put the trail's ends about 10.3 from the target centres, just inside the discs
    // of radius 11, so it visibly touches both.
    AddDashes(layers, targets[0] + V(5, -9), targets[1] + V(-5, 9), 3, 2.8f, kTrail);
    const V dir = glm::normalize(targets[2] - targets[1]);
    // Starts 13 from the middle target, clear of its disc of radius 11, and stops 10 short of the
    // last one's centre, so the tip just enters that disc.
    Append(layers, ArrowLayers(Arrow(targets[1] + dir * 13.0f, targets[2] - dir * 10.0f, 2.4f, 14, 14)));
    Paint(c, layers);
}

// The arrow comes back off a wall.
void DrawBouncing(SdfCanvas& c) {
    std::vector<Layer> layers{{Box({88, 50}, {6, 40}, 2), {0.58f, 0.6f, 0.66f, 1.0f}}};
    // The trail stops at x = 78, just short of the wall's face at 88 - 6 = 82. The star added next
    // covers the spot where the trail and the arrow meet.
    AddDashes(layers, {12, 14}, {78, 47}, 3, 3.0f, kTrail);
    layers.push_back({Rounded(Star({80, 48}, 6, 13, 5), 1), {1.0f, 0.95f, 0.7f, 1.0f}});
    Append(layers, ArrowLayers(Arrow({74, 54}, {14, 88}, 2.4f, 15, 15)));
    Paint(c, layers);
}

void DrawAttackSpeed(SdfCanvas& c) {
    auto place = [](Shape s) { return Rotated(std::move(s), {50, 50}, -35); };
    const glm::vec4 streak{0.55f, 0.86f, 1.0f, 1.0f};
    std::vector<Layer> layers{
        {place(Capsule({14, 38}, {32, 38}, 3)), streak},
        {place(Capsule({10, 50}, {26, 50}, 3)), streak},
        {place(Capsule({14, 62}, {32, 62}, 3)), streak},
    };
    // Rebuilding the layers drops their shaded flag for the default true, which is what
    // ArrowLayers gives them anyway.
    for (const Layer& p : ArrowLayers(Arrow({30, 50}, {93, 50}, 2.6f, 17, 17)))
        layers.push_back({place(p.shape), p.color});
    Paint(c, layers);
}

void DrawDamage(SdfCanvas& c) {
    std::vector<Layer> layers = SwordLayers({50, 52}, 45, 0.92f);
    // Both swords turn about the same pivot and so cross there, the second on top. Painting them
    // in one call gives them a common outline, with no ink at the crossing.
    Append(layers, SwordLayers({50, 52}, -45, 0.92f));
    Paint(c, layers);
}

void DrawHealth(SdfCanvas& c) {
    Paint(c, {
                 {HeartShape({50, 52}, 1.0f), kRed},
                 {Union(Box({50, 54}, {6, 18}, 2), Box({50, 54}, {18, 6}, 2)), kWhite, false},
             });
}

// Arrows to the left, the right and ahead.
void DrawSideArrows(SdfCanvas& c) {
    std::vector<Layer> layers;
    Append(layers, ArrowLayers(Arrow({50, 92}, {50, 10}, 2.3f, 15, 15)));
    Append(layers, ArrowLayers(Arrow({44, 56}, {8, 56}, 2.3f, 14, 14)));
    Append(layers, ArrowLayers(Arrow({56, 56}, {92, 56}, 2.3f, 14, 14)));
    Paint(c, layers);
}

// Two arrows side by side.
void DrawTwinArrows(SdfCanvas& c) {
    std::vector<Layer> layers;
    Append(layers, ArrowLayers(Arrow({34, 92}, {34, 10}, 2.5f, 16, 16)));
    Append(layers, ArrowLayers(Arrow({66, 92}, {66, 10}, 2.5f, 16, 16)));
    Paint(c, layers);
}

// One arrow close behind the other.
void DrawDoubleShot(SdfCanvas& c) {
    auto place = [](Shape s) { return Rotated(std::move(s), {50, 50}, 45); };
    std::vector<Layer> layers;
    // Both arrows lie on the line x = 50 and turn about the same centre, so they stay in file
    // after the turn.
    for (const Layer& p : ArrowLayers(Arrow({50, 94}, {50, 58}, 2.4f, 15, 15)))
        layers.push_back({place(p.shape), p.color});
    for (const Layer& p : ArrowLayers(Arrow({50, 46}, {50, 8}, 2.4f, 15, 15)))
        layers.push_back({place(p.shape), p.color});
    Paint(c, layers);
}

// Arrows ahead and behind.
void DrawBackArrow(SdfCanvas& c) {
    std::vector<Layer> layers;
    Append(layers, ArrowLayers(Arrow({50, 46}, {50, 8}, 2.4f, 15, 15)));
    Append(layers, ArrowLayers(Arrow({50, 54}, {50, 92}, 2.4f, 15, 15)));
    Paint(c, layers);
}

// A burst: the lucky, critical hit.
void DrawCrit(SdfCanvas& c) {
    Paint(c, {
                 {Rounded(Star({50, 50}, 8, 40, 18), 2), {1.0f, 0.55f, 0.1f, 1.0f}},
                 {Rounded(Star({50, 50}, 8, 24, 11), 1), {1.0f, 0.92f, 0.35f, 1.0f}},
             });
}

// A target hit in the middle.
void DrawHeadShot(SdfCanvas& c) {
    std::vector<Layer> layers{
        {Circle({44, 56}, 34), kWhite},
        {Ring({44, 56}, 28, 7), kRed, false},
        {Circle({44, 56}, 10), kRed, false},
    };
    // The tip stops about 5.7 from the target's centre, inside the inner disc of radius 10.
    Append(layers, ArrowLayers(Arrow({88, 12}, {48, 52}, 2.4f, 14, 14)));
    Paint(c, layers);
}

// Panel and circle are filled directly, without Paint, so they get no ink. Reaching 49.5 from the
// centre keeps their edges half a unit inside the cell.
void DrawPanel(SdfCanvas& c) { c.Fill(Box({50, 50}, {49.5f, 49.5f}, 19), glm::vec4(1.0f), false); }
void DrawCircle(SdfCanvas& c) { c.Fill(Circle({50, 50}, 49.5f), glm::vec4(1.0f), false); }

using Drawer = void (*)(SdfCanvas&);
// Indexed by UiIcon, so a new icon needs its place here, in kNames and in the enum at the same
// position. Too many entries fail to compile, but too few leave null pointers at the end, which
// RasteriseIconAtlas would call.
constexpr std::array<Drawer, kUiIconCount> kDrawers{
    DrawCoin,       DrawLog,        DrawStone,     DrawKey,         DrawHeart,    DrawSword,  DrawShield,
    DrawBow,        DrawAxe,        DrawPickaxe,   DrawStar,        DrawLock,     DrawGear,   DrawPause,
    DrawMultishot,  DrawRicochet,   DrawBouncing,  DrawAttackSpeed, DrawDamage,   DrawHealth, DrawSideArrows,
    DrawTwinArrows, DrawDoubleShot, DrawBackArrow, DrawCrit,        DrawHeadShot, DrawPanel,  DrawCircle,
};
// Same order as kDrawers. Two swapped names still compile but make IconByName return the wrong
// picture.
constexpr std::array<std::string_view, kUiIconCount> kNames{
    "coin",        "log",         "stone",      "key",          "heart",    "sword",  "shield",
    "bow",         "axe",         "pickaxe",    "star",         "lock",     "gear",   "pause",
    "multishot",   "ricochet",    "bouncing",   "attack_speed", "damage",   "health", "side_arrows",
    "twin_arrows", "double_shot", "back_arrow", "crit",         "headshot", "panel",  "circle",
};

}  // namespace

// The index is not checked, so the value must be a real icon below kUiIconCount.
std::string_view IconName(UiIcon icon) { return kNames[static_cast<std::size_t>(icon)]; }

// Matches the whole name and its case, so "Coin" finds nothing.
std::optional<UiIcon> IconByName(std::string_view name) {
    for (std::size_t i = 0; i < kUiIconCount; ++i)
        if (kNames[i] == name) return static_cast<UiIcon>(i);
    return std::nullopt;
}

IconAtlasImage RasteriseIconAtlas(int cellSize) {
    IconAtlasImage image;
    // Rounds up so that a part-filled last row gets its space: 28 icons in six columns give 33 / 6
    // = 5 rows.
    const int rows = static_cast<int>((kUiIconCount + kColumns - 1) / kColumns);
    image.width = kColumns * cellSize;
    image.height = rows * cellSize;
    image.cellSize = cellSize;
    SdfCanvas canvas(image.width, image.height);
    for (std::size_t i = 0; i < kUiIconCount; ++i) {
        // Cells fill row by row. Icon 8 goes to column 2, row 1, so with cells of 64 pixels it
        // starts at (128, 64).
        const int x = static_cast<int>(i % kColumns) * cellSize, y = static_cast<int>(i / kColumns) * cellSize;
        image.cells[i] = {x, y, cellSize, cellSize};
        // Must come before the drawer, which knows only design units and not its place in the
        // image.
        canvas.BeginCell(x, y, cellSize);
        kDrawers[i](canvas);
    }
    image.rgba = canvas.Rgba();
    return image;
}

void UiIcons::EnsureBuilt() {
    // The texture handle doubles as the built flag. UiBatch::Current() is asked only on the first
    // call, so a batch must be current by then.
    if (_texture) return;
    static const IconAtlasImage rasterised = RasteriseIconAtlas();  // the same pixels for every engine of the process
    _image = rasterised;
    _texture = UiBatch::Current().CreateTexture(_image.width, _image.height, _image.rgba);
}

TextureHandle UiIcons::Texture() {
    EnsureBuilt();
    return _texture;
}

UiSprite UiIcons::Sprite(UiIcon icon) {
    EnsureBuilt();
    const glm::ivec4 cell = _image.cells[static_cast<std::size_t>(icon)];
    // Held as floats so that the divisions below give fractions. In an atlas of 384 by 320 pixels,
    // the 64 pixel cell at (128, 64) gets uvMin (0.333, 0.2) and uvMax (0.5, 0.4).
    const glm::vec2 size(_image.width, _image.height);
    UiSprite sprite;
    sprite.texture = _texture;
    sprite.uvMin = glm::vec2(cell.x, cell.y) / size;
    sprite.uvMax = glm::vec2(cell.x + cell.z, cell.y + cell.w) / size;
    sprite.pixelSize = glm::vec2(cell.z, cell.w);
    // The panel's corners (radius 19 of 100) sit inside a quarter-cell border.
    if (icon == UiIcon::Panel) sprite.border = glm::vec4(static_cast<float>(cell.z) * 0.25f);
    return sprite;
}

}  // namespace tavrill

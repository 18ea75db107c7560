/*
 * Builds the vertices for one UI picture from its sprite, colour and rect. PopulateMesh sets the
 * texture, narrows the rect to the sprite's proportions if asked, then emits a single quad, a
 * nine-part grid or a partial fill. For radial fills, Turn and SweepAngle share one convention:
 * angles start at the origin's direction and grow in the fill's turning sense, with y up. The
 * drawing methods only read the fields, which the setters change through SetMeshInput.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/MathUtil.h"

namespace tavrill {
namespace {

glm::vec2 OriginDirection(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Left:
            return {-1.0f, 0.0f};
        case FillOrigin::Right:
            return {1.0f, 0.0f};
        case FillOrigin::Bottom:
            return {0.0f, -1.0f};
        case FillOrigin::Top:
            return {0.0f, 1.0f};
    }
    // Reached only by a value outside the enum, which then acts as Top.
    return {0.0f, 1.0f};
}

// Direction at `radians` from `from`, turning clockwise on screen (y up).
glm::vec2 Turn(const glm::vec2& from, float radians, bool clockwise) {
    // A clockwise quarter turn from up, (0, 1), has c = 0 and s = 1 and gives (1, 0), which is
    // right.
    const float a = clockwise ? radians : -radians;
    const float c = std::cos(a), s = std::sin(a);
    return {from.x * c + from.y * s, -from.x * s + from.y * c};
}

// Angle of `direction` measured from `from` in the fill's turning sense, 0..2pi.
float SweepAngle(const glm::vec2& from, const glm::vec2& direction, bool clockwise) {
    const float cross = from.x * direction.y - from.y * direction.x;  // > 0: counter-clockwise
    const float dot = glm::dot(from, direction);
    float angle = std::atan2(clockwise ? -cross : cross, dot);
    // atan2 answers in -pi..pi, so three quarters of a turn arrives as -pi/2 and becomes 3pi/2
    // here.
    if (angle < 0.0f) angle += 2.0f * Math::kPi;
    return angle;
}

// Where a ray from the rect's centre leaves the rect.
glm::vec2 EdgePoint(const UiRect& rect, const glm::vec2& direction) {
    const glm::vec2 half = rect.size * 0.5f;
    // The ray leaves through the side it meets first, so the smaller t wins: half (50, 20) with
    // direction (0.707, 0.707) gives min(70.7, 28.3) and an offset of (20, 20). The tests below
    // skip an axis the ray hardly moves along, which would divide by zero.
    float t = 1e30f;
    if (std::abs(direction.x) > 1e-7f) t = std::min(t, half.x / std::abs(direction.x));
    if (std::abs(direction.y) > 1e-7f) t = std::min(t, half.y / std::abs(direction.y));
    return rect.Center() + direction * t;
}

}  // namespace

// The fills multiply sizes and angles by this amount, so clamping it here keeps them inside the
// rect and within one turn.
void Image::SetFillAmount(float amount) { SetMeshInput(_fillAmount, Math::Clamp01(amount)); }

UiRect Image::DrawnRect(const UiRect& rect) const {
    // A sliced image ignores the aspect setting and takes the whole rect. The height test protects
    // the division below.
    if (!_preserveAspect || _type == ImageType::Sliced || rect.size.y <= 0.0f) return rect;
    const float aspect = _sprite.Aspect();
    glm::vec2 size = rect.size;
    // Only the side that is too long shrinks, so the result stays inside the rect: 200 x 100 with
    // a square sprite becomes 100 x 100, centred.
    if (size.x / size.y > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    return {rect.Center() - size * 0.5f, size};
}

void Image::PopulateMesh(UiMesh& mesh, const UiRect& rect, float /*pixelsPerUnit*/) {
    mesh.SetTexture(_sprite.texture);
    const UiRect drawn = DrawnRect(rect);
    const glm::vec4 color = Color();
    switch (_type) {
        case ImageType::Simple:
            mesh.AddSpriteQuad(drawn.min, drawn.Max(), drawn, _sprite, color);
            break;
        case ImageType::Sliced:
            AddSliced(mesh, drawn, color);
            break;
        case ImageType::Filled:
            // An empty fill adds no vertices at all, so the radial fan never has to handle a zero
            // sweep.
            if (_fillAmount <= 0.0f) break;
            if (_fillMethod == FillMethod::Radial360)
                AddRadialFill(mesh, drawn, color);
            else
                AddLinearFill(mesh, drawn, color);
            break;
    }
}

void Image::AddSliced(UiMesh& mesh, const UiRect& rect, const glm::vec4& color) const {
    // Borders in canvas units, shrunk together when the rect is smaller than them.
    glm::vec4 border = _sprite.border * _borderScale;
    // Each axis has its own factor. Borders of 30 and 30 in a width of 40 are scaled by 40/60 to
    // 20 and 20, so the columns meet instead of crossing.
    const float sx = border.x + border.z > rect.size.x ? rect.size.x / (border.x + border.z) : 1.0f;
    const float sy = border.y + border.w > rect.size.y ? rect.size.y / (border.y + border.w) : 1.0f;
    border *= glm::vec4(sx, sy, sx, sy);
    // Keeps the divisions below valid for a sprite whose pixel size is zero.
    const glm::vec2 pixels = glm::max(_sprite.pixelSize, glm::vec2(1.0f));
    const float xs[4] = {rect.min.x, rect.min.x + border.x, rect.Max().x - border.z, rect.Max().x};
    const float ys[4] = {rect.min.y, rect.min.y + border.y, rect.Max().y - border.w, rect.Max().y};
    const float us[4] = {0.0f, _sprite.border.x / pixels.x, 1.0f - _sprite.border.z / pixels.x, 1.0f};
    const float vs[4] = {0.0f, _sprite.border.y / pixels.y, 1.0f - _sprite.border.w / pixels.y, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops columns and rows without extent, such as a side with no border or a middle
            // squeezed out by the shrinking above.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, _sprite.UvAt({us[i], vs[j + 1]}),
                         _sprite.UvAt({us[i + 1], vs[j]}), color);
        }
}

void Image::AddLinearFill(UiMesh& mesh, const UiRect& rect, const glm::vec4& color) const {
    // Only one edge moves, and an origin of the other axis counts as Left or Bottom. With a width
    // of 200 and an amount of 0.25, Right moves min.x to 50 short of max.x.
    glm::vec2 min = rect.min, max = rect.Max();
    if (_fillMethod == FillMethod::Horizontal) {
        const float width = rect.size.x * _fillAmount;
        if (_fillOrigin == FillOrigin::Right)
            min.x = max.x - width;
        else
            max.x = min.x + width;
    } else {
        const float height = rect.size.y * _fillAmount;
        if (_fillOrigin == FillOrigin::Top)
            min.y = max.y - height;
        else
            max.y = min.y + height;
    }
    mesh.AddSpriteQuad(min, max, rect, _sprite, color);
}

void Image::AddRadialFill(UiMesh& mesh, const UiRect& rect, const glm::vec4& color) const {
    // A full turn covers the whole rect, so one quad replaces the fan.
    if (_fillAmount >= 1.0f) {
        mesh.AddSpriteQuad(rect.min, rect.Max(), rect, _sprite, color);
        return;
    }
    // A fan from the centre over the swept share of the rect: the edge point at
    // the start, every corner inside the sweep, the edge point at the end.
    const glm::vec2 from = OriginDirection(_fillOrigin);
    const float sweep = _fillAmount * 2.0f * Math::kPi;
    const glm::vec2 center = rect.Center();
    std::vector<std::pair<float, glm::vec2>> rim;
    rim.emplace_back(0.0f, EdgePoint(rect, from));
    const glm::vec2 corners[4] = {rect.min, {rect.min.x, rect.Max().y}, rect.Max(), {rect.Max().x, rect.min.y}};
    for (const glm::vec2& corner : corners) {
        const float angle = SweepAngle(from, glm::normalize(corner - center), _fillClockwise);
        // Strict bounds, because a sweep ending exactly on a corner already gets that point from
        // EdgePoint.
        if (angle > 0.0f && angle < sweep) rim.emplace_back(angle, corner);
    }
    rim.emplace_back(sweep, EdgePoint(rect, Turn(from, sweep, _fillClockwise)));
    // Neighbours in the rim become triangles, so they must follow the sweep, while the corners
    // were added in a fixed order. On a square, a clockwise quarter from Top gives top middle,
    // top-right corner, right middle: two triangles.
    std::sort(rim.begin(), rim.end(), [](auto& a, auto& b) { return a.first < b.first; });

    const auto centerIndex = mesh.AddVertex(center, UiMesh::UvIn(rect, _sprite, center), color);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const glm::vec2& p = rim[i].second;
        const auto index = mesh.AddVertex(p, UiMesh::UvIn(rect, _sprite, p), color);
        if (i > 0) mesh.AddTriangle(centerIndex, previous, index);
        previous = index;
    }
}

}  // namespace tavrill

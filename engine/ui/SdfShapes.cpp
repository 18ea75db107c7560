/*
 * Builds shapes as functions that return a signed distance for a point. Primitives capture their
 * parameters by value, and the combining functions wrap copies of other shapes, so a finished
 * shape stays usable after its inputs are gone. Evaluating a combined shape calls down through its
 * parts for each sampled point. Star and Arrow are assembled from these same pieces.
 */
#include "engine/ui/SdfShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"

namespace tavrill::Sdf {
namespace {

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    // The clamp keeps the nearest point on the segment. The small floor covers a equal to b, where
    // the result is the distance to that point.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

}  // namespace

Shape Circle(glm::vec2 center, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

Shape Ellipse(glm::vec2 center, glm::vec2 radii) {
    return [=](glm::vec2 p) {
        // Scaling by the radii turns the edge into k = 1. With radii (20, 10) and a point 30 to
        // the right, k is 1.5 and the gradient 0.05, giving a distance of 10. At the centre the
        // floors avoid a division by zero and the value is hugely negative, still inside.
        const glm::vec2 q = (p - center) / radii;
        const float k = glm::length(q);
        // First-order distance: the field value over its gradient length.
        const glm::vec2 gradient = q / (radii * std::max(k, 1e-6f));
        return (k - 1.0f) / std::max(glm::length(gradient), 1e-6f);
    };
}

Shape Box(glm::vec2 center, glm::vec2 halfSize, float cornerRadius) {
    return [=](glm::vec2 p) {
        // The box is shrunk by the corner radius and the radius is taken off the distance again,
        // which rounds the corners without growing the box. Half size 10, radius 2, point 13 to
        // the right: 5 - 2 = 3.
        const glm::vec2 q = glm::abs(p - center) - halfSize + cornerRadius;
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) { return SegmentDistance(p, a, b) - radius; };
}

Shape TaperedCapsule(glm::vec2 a, glm::vec2 b, float ra, float rb) {
    return [=](glm::vec2 p) {
        const glm::vec2 ba = b - a;
        const float h = std::clamp(glm::dot(p - a, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
        // The radius is taken at the nearest point of the axis: halfway between radii 4 and 2 it
        // is 3.
        return glm::length(p - a - ba * h) - Math::LerpUnclamped(ra, rb, h);
    };
}

Shape Polygon(std::vector<glm::vec2> v) {
    return [v = std::move(v)](glm::vec2 p) {
        // Squared distances are compared and the root is taken once at the end. The list must not
        // be empty, and neighbouring points, last and first included, must differ because the edge
        // length divides.
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const glm::vec2 e = v[j] - v[i], w = p - v[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means
            // inside, whichever way the points wind. Using >= at one end and < at the other counts
            // a shared corner once.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Shape Ring(glm::vec2 center, float radius, float thickness) {
    return [=](glm::vec2 p) { return std::abs(glm::length(p - center) - radius) - thickness * 0.5f; };
}

Shape Star(glm::vec2 center, int points, float outerRadius, float innerRadius) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = static_cast<float>(i) * Math::kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        // Corners alternate between the two radii; five points make ten corners 36 degrees apart.
        // The minus puts the first one up, since y points down.
        v.push_back(center + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
    }
    return Polygon(std::move(v));
}

Shape Union(Shape a, Shape b) {
    // The smaller distance wins, so an edge buried inside the other shape vanishes, for strokes
    // too.
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Shape Union(std::vector<Shape> shapes) {
    return [shapes = std::move(shapes)](glm::vec2 p) {
        // An empty list stays far outside everywhere and paints nothing.
        float d = 1e30f;
        for (const Shape& s : shapes) d = std::min(d, s(p));
        return d;
    };
}
Shape Subtract(Shape from, Shape cut) {
    // Negating the cut swaps its inside and outside, so this is an intersection with what lies
    // outside it.
    return [=](glm::vec2 p) { return std::max(from(p), -cut(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Shape Rounded(Shape shape, float radius) {
    return [=](glm::vec2 p) { return shape(p) - radius; };
}
Shape Rotated(Shape shape, glm::vec2 pivot, float degrees) {
    // The sample point is turned backwards, which turns the shape forwards. At 90 degrees a point
    // right of the pivot reads the shape above it.
    const float a = -degrees * Math::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    return [=](glm::vec2 p) {
        const glm::vec2 d = p - pivot;
        return shape(pivot + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c));
    };
}
Shape Translated(Shape shape, glm::vec2 offset) {
    return [=](glm::vec2 p) { return shape(p - offset); };
}

ArrowPieces Arrow(glm::vec2 tail, glm::vec2 tip, float shaftRadius, float headLength, float headWidth) {
    // Tail and tip must differ, or there is no direction to normalize.
    const glm::vec2 dir = glm::normalize(tip - tail);
    const glm::vec2 side(-dir.y, dir.x);
    const glm::vec2 headBase = tip - dir * headLength;
    Shape shaft = Capsule(tail + dir * 2.0f, headBase, shaftRadius);
    // The third point lies inside the head and notches its back: 2 units deep for a head length of
    // 10.
    Shape head = Rounded(Polygon({tip, headBase + side * headWidth * 0.5f, headBase + dir * headLength * 0.2f,
                                  headBase - side * headWidth * 0.5f}),
                         0.8f);
    // Two feathers swept back from the shaft's end.
    const float feather = headLength * 0.9f;
    // For a head length of 10 a feather runs from 9 units ahead of the tail to 1.35 behind it; the
    // second mirrors it across the shaft.
    Shape f1 = Polygon({tail + dir * feather, tail + dir * (feather * 0.35f) + side * headWidth * 0.38f,
                        tail - dir * (feather * 0.15f) + side * headWidth * 0.38f, tail});
    Shape f2 = Polygon({tail + dir * feather, tail + dir * (feather * 0.35f) - side * headWidth * 0.38f,
                        tail - dir * (feather * 0.15f) - side * headWidth * 0.38f, tail});
    return {shaft, head, Union(f1, f2)};
}

}  // namespace tavrill::Sdf

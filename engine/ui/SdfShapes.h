#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

namespace tavrill::Sdf {

// A signed distance field: negative inside the shape, in the drawing's units.
using Shape = std::function<float(glm::vec2)>;

Shape Circle(glm::vec2 center, float radius);
Shape Ellipse(glm::vec2 center, glm::vec2 radii);  // close to exact near the edge
Shape Box(glm::vec2 center, glm::vec2 halfSize, float cornerRadius = 0.0f);
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
// A capsule whose radius runs from ra at a to rb at b (blades, tapered handles).
Shape TaperedCapsule(glm::vec2 a, glm::vec2 b, float ra, float rb);
Shape Polygon(std::vector<glm::vec2> points);
Shape Ring(glm::vec2 center, float radius, float thickness);
// A star of n points between the inner and outer radius, the first point up.
Shape Star(glm::vec2 center, int points, float outerRadius, float innerRadius);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Rounded(Shape shape, float radius);                    // grows the shape and rounds its corners
Shape Rotated(Shape shape, glm::vec2 pivot, float degrees);  // clockwise on screen (y down)
Shape Translated(Shape shape, glm::vec2 offset);
// An arrow from tail to tip, in pieces so each gets its own colour.
struct ArrowPieces {
    Shape shaft, head, fletching;
    Shape All() const { return Union({shaft, head, fletching}); }
};
ArrowPieces Arrow(glm::vec2 tail, glm::vec2 tip, float shaftRadius, float headLength, float headWidth);

}  // namespace tavrill::Sdf

#pragma once
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tavrill::NavGeometry {

// Point of triangle abc nearest to p.
glm::vec3 ClosestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

// Barycentric weights of p (assumed in the triangle's plane) for a, b and c.
glm::vec3 Barycentric(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

// > 0 when p, q, r turn left seen from the side n points to; 0 on a straight line.
inline float Turn(const glm::vec3& p, const glm::vec3& q, const glm::vec3& r, const glm::vec3& n) {
    return glm::dot(glm::cross(q - p, r - q), n);
}

// z of the 2D cross product: > 0 when b lies counter-clockwise (to the left) of a.
inline float Cross2(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

}  // namespace tavrill::NavGeometry
